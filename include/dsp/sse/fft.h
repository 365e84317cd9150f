#ifndef URX_DSP_SSE_FFT_H_
#define URX_DSP_SSE_FFT_H_

#include <stddef.h>

// SSE FFT and complex-spectrum members of the operation table. Arrays may
// have any alignment; outputs may be the inputs.
namespace sse
{
    // Any thread.
    void direct_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank);
    void reverse_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank);
    void normalize_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank);
    void complex_mul(float *dst_re, float *dst_im, const float *src1_re, const float *src1_im,
                     const float *src2_re, const float *src2_im, size_t count);
    void complex_mod(float *dst_mod, const float *src_re, const float *src_im, size_t count);
}

#endif // URX_DSP_SSE_FFT_H_
