#ifndef URX_DSP_NATIVE_BIQUAD_H_
#define URX_DSP_NATIVE_BIQUAD_H_

#include <stddef.h>

struct biquad_t;

// Portable biquad members of the operation table; the reference that every
// vector family is tested against.
namespace native
{
    // Any thread: one sample through a direct-form-I section.
    // buf = {y[n-1], x[n-1], y[n-2], x[n-2]}, ir = weights of those and x[n].
    float biquad_process(float *buf, const float *ir, float sample);
    // Any thread.
    void biquad_process_multi(float *dst, const float *src, size_t count, float *buf, const float *ir);

    // Any thread: sections of one bank in series; dst may equal src.
    void biquad_process_x1(float *dst, const float *src, size_t count, biquad_t *f);
    void biquad_process_x2(float *dst, const float *src, size_t count, biquad_t *f);
    void biquad_process_x4(float *dst, const float *src, size_t count, biquad_t *f);
    void biquad_process_x8(float *dst, const float *src, size_t count, biquad_t *f);
}

#endif // URX_DSP_NATIVE_BIQUAD_H_
