#ifndef URX_DSP_AVX_VECTOR_H_
#define URX_DSP_AVX_VECTOR_H_

#include <stddef.h>

// AVX vector members; 64-bit builds only. No stage installs them.
#if defined(__x86_64__)
namespace avx
{
    // Any thread: dst[i] += src[i]·k with one rounding per element (fused
    // multiply-add); needs AVX and FMA3. Any alignment.
    void add_multiplied(float *dst, const float *src, float k, size_t count);
}
#endif

#endif // URX_DSP_AVX_VECTOR_H_
