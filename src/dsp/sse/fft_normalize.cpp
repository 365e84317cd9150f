#include <emmintrin.h>

#include <dsp/native/fft.h>
#include <dsp/sse/fft.h>

namespace sse
{
    void normalize_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank)
    {
        if (rank > FFT_MAX_RANK)
            return;
        const size_t n = size_t(1) << rank;
        const __m128 k = _mm_set1_ps(1.0f / float(n));
        size_t i = 0;
        for (; i + 4 <= n; i += 4)
        {
            _mm_storeu_ps(&dst_re[i], _mm_mul_ps(_mm_loadu_ps(&src_re[i]), k));
            _mm_storeu_ps(&dst_im[i], _mm_mul_ps(_mm_loadu_ps(&src_im[i]), k));
        }
        for (; i < n; ++i)
        {
            _mm_store_ss(&dst_re[i], _mm_mul_ss(_mm_load_ss(&src_re[i]), k));
            _mm_store_ss(&dst_im[i], _mm_mul_ss(_mm_load_ss(&src_im[i]), k));
        }
    }
}
