#ifndef URX_DSP_AVX_BIQUAD_H_
#define URX_DSP_AVX_BIQUAD_H_

#include <stddef.h>

struct biquad_t;

// AVX biquad members of the operation table; 64-bit builds only.
#if defined(__x86_64__)
namespace avx
{
    // Any thread: f must be 32-byte aligned (biquad_t is); dst may equal src.
    void biquad_process_x8(float *dst, const float *src, size_t count, biquad_t *f);
    // Any thread: the same with fused multiply-adds (needs FMA3 as well).
    void biquad_process_x8_fma3(float *dst, const float *src, size_t count, biquad_t *f);
}
#endif

#endif // URX_DSP_AVX_BIQUAD_H_
