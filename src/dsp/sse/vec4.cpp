#include <dsp/sse/vector.h>

#include <xmmintrin.h>

// Unaligned accesses: a caller's misaligned vector must not fault the host.
namespace sse
{
    float vec4_scalar_mul(const float *a, const float *b)
    {
        const __m128 p = _mm_mul_ps(_mm_loadu_ps(a), _mm_loadu_ps(b));
        const __m128 q = _mm_add_ps(p, _mm_movehl_ps(p, p)); // (p0 + p2, p1 + p3)
        return _mm_cvtss_f32(_mm_add_ss(q, _mm_shuffle_ps(q, q, _MM_SHUFFLE(1, 1, 1, 1))));
    }

    float vec4_push(float *v, float value)
    {
        const __m128 x = _mm_loadu_ps(v);
        // {v1, v2, v3, value}
        const __m128 hi = _mm_shuffle_ps(x, _mm_set_ss(value), _MM_SHUFFLE(0, 0, 3, 3)); // {v3, v3, value, value}
        _mm_storeu_ps(v, _mm_shuffle_ps(x, hi, _MM_SHUFFLE(2, 0, 2, 1)));
        return _mm_cvtss_f32(x);
    }

    float vec4_unshift(float *v, float value)
    {
        const __m128 x = _mm_loadu_ps(v);
        // {value, v0, v1, v2}
        const __m128 lo = _mm_shuffle_ps(_mm_set_ss(value), x, _MM_SHUFFLE(0, 0, 0, 0)); // {value, value, v0, v0}
        _mm_storeu_ps(v, _mm_shuffle_ps(lo, x, _MM_SHUFFLE(2, 1, 2, 0)));
        return _mm_cvtss_f32(_mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 3, 3, 3)));
    }

    void vec4_zero(float *v)
    {
        _mm_storeu_ps(v, _mm_setzero_ps());
    }
}
