#ifndef URX_DSP_SSE3_BIQUAD_H_
#define URX_DSP_SSE3_BIQUAD_H_

#include <stddef.h>

struct biquad_t;

// SSE3 biquad members of the operation table; they rely on the sixteen
// vector registers of 64-bit mode and exist only in 64-bit builds.
#if defined(__x86_64__)
namespace sse3
{
    // Any thread: f must be 32-byte aligned (biquad_t is); dst may equal src.
    void x64_biquad_process_x2(float *dst, const float *src, size_t count, biquad_t *f);
    void x64_biquad_process_x8(float *dst, const float *src, size_t count, biquad_t *f);
}
#endif

#endif // URX_DSP_SSE3_BIQUAD_H_
