#ifndef URX_DSP_NATIVE_FFT_H_
#define URX_DSP_NATIVE_FFT_H_

#include <stddef.h>

// Portable FFT and complex-spectrum members of the operation table. Spectra
// are split arrays of 2^rank points; ranks above FFT_MAX_RANK are refused
// (the call does nothing). Outputs may be the inputs.
namespace native
{
    // Any thread: forward transform, no scaling.
    void direct_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank);
    // Any thread: inverse transform including the 1/N scaling.
    void reverse_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank);
    // Any thread: dst = src / N.
    void normalize_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank);
    // Any thread: swaps the two halves.
    void center_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank);
    // Any thread: folds the upper half of a real signal's spectrum onto the
    // lower half and clears the upper half; DC and Nyquist pass unchanged.
    void combine_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank);

    // Any thread: element-wise complex product.
    void complex_mul(float *dst_re, float *dst_im, const float *src1_re, const float *src1_im,
                     const float *src2_re, const float *src2_im, size_t count);
    // Any thread: magnitude and argument in [0, 2*pi); argument 0 where the magnitude is 0.
    void complex_cvt2modarg(float *dst_mod, float *dst_arg, const float *src_re, const float *src_im, size_t count);
    // Any thread: polar to rectangular.
    void complex_cvt2reim(float *dst_re, float *dst_im, const float *src_mod, const float *src_arg, size_t count);
    // Any thread: magnitude.
    void complex_mod(float *dst_mod, const float *src_re, const float *src_im, size_t count);
}

// Largest rank the FFT operations accept.
constexpr size_t FFT_MAX_RANK = 30;

#endif // URX_DSP_NATIVE_FFT_H_
