/*
 * Scales both parts of a transform by 1/2^rank, for example 0.125 at rank 3; ranks above
 * FFT_MAX_RANK write nothing.
 */
#include <dsp/native/fft.h>
#include <dsp/sse/fft.h>
#include <dsp/sse/vector.h>

namespace sse
{
    void normalize_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank)
    {
        if (rank > FFT_MAX_RANK)
            return;
        const size_t n = size_t(1) << rank;
        const float  k = 1.0f / float(n);
        sse::scale(dst_re, src_re, k, n);
        sse::scale(dst_im, src_im, k, n);
    }
}
