/*
 * Adds k times src to dst with fused multiply-adds, which round once per element, and with
 * unaligned access, so the buffers need no special alignment.
 */
#if defined(__x86_64__)

#include <dsp/avx/vector.h>

#include <immintrin.h>

namespace avx
{
    void add_multiplied(float *dst, const float *src, float k, size_t count)
    {
        const __m256 k8 = _mm256_set1_ps(k);
        size_t       i  = 0;
        for (; i + 32 <= count; i += 32)
        {
            for (size_t j = 0; j < 32; j += 8)
                _mm256_storeu_ps(&dst[i + j], _mm256_fmadd_ps(_mm256_loadu_ps(&src[i + j]), k8, _mm256_loadu_ps(&dst[i + j])));
        }
        for (; i + 8 <= count; i += 8)
            _mm256_storeu_ps(&dst[i], _mm256_fmadd_ps(_mm256_loadu_ps(&src[i]), k8, _mm256_loadu_ps(&dst[i])));

        const __m128 k4 = _mm256_castps256_ps128(k8);
        // At most 7 floats remain here, so one block of 4 is enough: 47 floats run as 32 + 8 + 4 +
        // 3.
        if (i + 4 <= count)
        {
            _mm_storeu_ps(&dst[i], _mm_fmadd_ps(_mm_loadu_ps(&src[i]), k4, _mm_loadu_ps(&dst[i])));
            i += 4;
        }
        for (; i < count; ++i)
            _mm_store_ss(&dst[i], _mm_fmadd_ss(_mm_load_ss(&src[i]), k4, _mm_load_ss(&dst[i])));
    }
}

#endif
