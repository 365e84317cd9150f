#ifndef URX_SRC_DSP_BITS_H_
#define URX_SRC_DSP_BITS_H_

#include <stdint.h>
#include <string.h>

// Float bit patterns through memory, so that no value passes a floating-point
// register (the x87 unit would quieten signalling NaNs).
namespace dsp
{
    static inline uint32_t load_bits(const float *p)
    {
        uint32_t w;
        memcpy(&w, p, sizeof(w));
        return w;
    }

    static inline void store_bits(float *p, uint32_t w)
    {
        memcpy(p, &w, sizeof(w));
    }

    static inline float bits_to_float(uint32_t w)
    {
        float f;
        memcpy(&f, &w, sizeof(f));
        return f;
    }

    // Bit patterns of the replacements for non-finite values.
    constexpr uint32_t SATURATED_P_INF = 0x501502F9; // 1e10
    constexpr uint32_t SATURATED_N_INF = 0x2EDBE6FF; // 1e-10
    constexpr uint32_t SATURATED_NAN   = 0;
}

#endif // URX_SRC_DSP_BITS_H_
