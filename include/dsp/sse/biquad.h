#ifndef URX_DSP_SSE_BIQUAD_H_
#define URX_DSP_SSE_BIQUAD_H_

#include <stddef.h>

struct biquad_t;

// SSE biquad members of the operation table (processors with SSE and SSE2).
namespace sse
{
    // Any thread: buf and ir must be 16-byte aligned.
    float biquad_process(float *buf, const float *ir, float sample);
    // Any thread: any alignment.
    void biquad_process_multi(float *dst, const float *src, size_t count, float *buf, const float *ir);

    // Any thread: f must be 32-byte aligned (biquad_t is); dst may equal src.
    void biquad_process_x1(float *dst, const float *src, size_t count, biquad_t *f);
    void biquad_process_x2(float *dst, const float *src, size_t count, biquad_t *f);
    void biquad_process_x4(float *dst, const float *src, size_t count, biquad_t *f);
    void biquad_process_x8(float *dst, const float *src, size_t count, biquad_t *f);
}

#endif // URX_DSP_SSE_BIQUAD_H_
