#ifndef URX_SRC_DSP_SSE_CONSTANTS_H_
#define URX_SRC_DSP_SSE_CONSTANTS_H_

#include <stdint.h>

// Four-lane constants of the SSE vector members.
namespace sse
{
#define URX_SSE_LANES(type, name, value) alignas(16) inline constexpr type name[4] = { value, value, value, value };

    // Saturation: patterns compared against and their replacements.
    URX_SSE_LANES(uint32_t, X_P_INF, 0x7F800000)
    URX_SSE_LANES(uint32_t, X_N_INF, 0xFF800000)
    URX_SSE_LANES(uint32_t, X_ZERO_M1, 0xFFFFFFFF)
    URX_SSE_LANES(uint32_t, SX_P_INF, 0x501502F9) // 1e10
    URX_SSE_LANES(uint32_t, SX_N_INF, 0x2EDBE6FF) // 1e-10
    URX_SSE_LANES(uint32_t, SX_P_NAN, 0)
    URX_SSE_LANES(uint32_t, SX_N_NAN, 0)

    // Magnitude and pixel masks.
    URX_SSE_LANES(uint32_t, X_SIGN, 0x7FFFFFFF)
    URX_SSE_LANES(uint32_t, X_CMASK, 0x00FF00FF)

    // Natural logarithm of the axis projection.
    URX_SSE_LANES(float, X_AMP_THRESH, 1e-8f)
    URX_SSE_LANES(uint32_t, X_MMASK, 127)
    URX_SSE_LANES(uint32_t, X_MANT, 0x007FFFFF)
    URX_SSE_LANES(float, X_HALF, 0.5f)
    URX_SSE_LANES(float, SQRT1_2, 0.707106769f)
    URX_SSE_LANES(float, ONE, 1.0f)
    URX_SSE_LANES(float, L0, 0.0703768358f)
    URX_SSE_LANES(float, L1, -0.115146101f)
    URX_SSE_LANES(float, L2, 0.116769984f)
    URX_SSE_LANES(float, L3, -0.12420141f)
    URX_SSE_LANES(float, L4, 0.142493233f)
    URX_SSE_LANES(float, L5, -0.166680574f)
    URX_SSE_LANES(float, L6, 0.200007141f)
    URX_SSE_LANES(float, L7, -0.24999994f)
    URX_SSE_LANES(float, L8, 0.333333313f)
    URX_SSE_LANES(float, L9, 0.5f)
    // ln 2 split in two: the high part has few mantissa bits, so its product
    // with the exponent is exact, and the low part corrects it.
    URX_SSE_LANES(float, LXE, -0.000212194442f)
    URX_SSE_LANES(float, LN2, 0.693359375f)

#undef URX_SSE_LANES
}

#endif // URX_SRC_DSP_SSE_CONSTANTS_H_
