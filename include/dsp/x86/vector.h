#ifndef URX_DSP_X86_VECTOR_H_
#define URX_DSP_X86_VECTOR_H_

#include <stddef.h>
#include <stdint.h>

// x86 vector members: saturation by integer compares and the pixel swap.
// Any float alignment; any thread.
namespace x86
{
    // Replacements for +inf, -inf, +NaN and -NaN (1e10, 1e-10, 0, 0).
    constexpr uint32_t fpu_p_inf_i = 0x501502F9;
    constexpr uint32_t fpu_n_inf_i = 0x2EDBE6FF;
    constexpr uint32_t fpu_p_nan_i = 0;
    constexpr uint32_t fpu_n_nan_i = 0;

    // Compare-and-branch loops over string instructions.
    void copy_saturated(float *dst, const float *src, size_t count);
    void saturate(float *dst, size_t count);
    // The same with conditional moves (processors with CMOV).
    void copy_saturated_cmov(float *dst, const float *src, size_t count);
    void saturate_cmov(float *dst, size_t count);

    void rgba32_to_bgra32(void *dst, const void *src, size_t count);
}

#endif // URX_DSP_X86_VECTOR_H_
