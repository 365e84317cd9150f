/*
 * Post-processes spectra of 2^rank bins: scales by 1/n, swaps the two halves, or folds the
 * mirrored upper bins onto the lower ones. Ranks out of range return without writing. Each routine
 * may work in place.
 */
#include <dsp/dsp.h>
#include <dsp/native/fft.h>

namespace native
{
    void normalize_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank)
    {
        if (rank > FFT_MAX_RANK)
            return;
        const size_t n = size_t(1) << rank;
        // n is a power of two, so its reciprocal is exact in float.
        const float  k = 1.0f / float(n);
        for (size_t i = 0; i < n; ++i)
        {
            dst_re[i] = src_re[i] * k;
            dst_im[i] = src_im[i] * k;
        }
    }

    void center_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank)
    {
        if ((rank == 0) || (rank > FFT_MAX_RANK))
            return;
        const size_t half = size_t(1) << (rank - 1);
        for (size_t i = 0; i < half; ++i)
        {
            // Both halves are read before either is written, which makes the swap work in place.
            // At rank 3, bins 0 to 7 come out as 4 5 6 7 0 1 2 3.
            const float lr = src_re[i], li = src_im[i];
            const float hr = src_re[i + half], hi = src_im[i + half];
            dst_re[i]        = hr;
            dst_im[i]        = hi;
            dst_re[i + half] = lr;
            dst_im[i + half] = li;
        }
    }

    void combine_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank)
    {
        if (rank > FFT_MAX_RANK)
            return;
        const size_t n    = size_t(1) << rank;
        const size_t half = n >> 1;

        // DC and Nyquist pass unchanged; a separate destination gets them
        // too rather than keeping whatever it held.
        dst_re[0] = src_re[0];
        dst_im[0] = src_im[0];
        if (rank == 0)
            return;
        dst_re[half] = src_re[half];
        dst_im[half] = src_im[half];
        if (rank == 1)
            return;

        // Adds the conjugate of the mirrored bin: at rank 3, bin 1 takes bin 7, 2 takes 6 and 3
        // takes 5.
        for (size_t i = 1; i < half; ++i)
        {
            dst_re[i] = src_re[i] + src_re[n - i];
            dst_im[i] = src_im[i] - src_im[n - i];
        }
        // Cleared after the loop, since in place these bins are the mirrored inputs it reads.
        dsp::fill_zero(&dst_re[half + 1], half - 1);
        dsp::fill_zero(&dst_im[half + 1], half - 1);
    }
}
