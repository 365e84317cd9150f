/*
 * Adds the logarithm of signal levels to coordinates. The magnitude of v, raised to at least 1e-8,
 * is multiplied by the factor zero; its natural logarithm, weighted by norm_x and norm_y, is then
 * added to x and y. Both arrays accumulate, so they must hold their starting coordinates
 * beforehand.
 */
#include <dsp/sse/vector.h>

#include "constants.h"
#include "lanes.h"

namespace sse
{
    // ln(a) for positive normal a: a = m·2^e with m in [√½, √2), then a
    // polynomial in t = m − 1.
    static inline __m128 ln(__m128 a)
    {
        const __m128i bits = _mm_castps_si128(a);
        const __m128  one  = lanes_of(ONE);

        __m128 e = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_srli_epi32(bits, 23), lanes_of(X_MMASK)));
        __m128 m = _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(bits, lanes_of(X_MANT)), _mm_castps_si128(lanes_of(X_HALF))));

        // The exponent field of 0.5 puts m in [0.5, 1), which leaves e one too low. Doubling an m
        // below √½ makes e right; otherwise e gains one. For a = 5, m = 0.625 becomes 1.25 with e
        // = 2.
        const __m128 small = _mm_cmplt_ps(m, lanes_of(SQRT1_2));
        m                  = _mm_add_ps(m, _mm_and_ps(small, m));
        e                  = _mm_add_ps(e, _mm_andnot_ps(small, one));

        const __m128 t = _mm_sub_ps(m, one);
        const __m128 z = _mm_mul_ps(t, t);

        __m128 p = lanes_of(L0);
        p        = _mm_add_ps(_mm_mul_ps(p, t), lanes_of(L1));
        p        = _mm_add_ps(_mm_mul_ps(p, t), lanes_of(L2));
        p        = _mm_add_ps(_mm_mul_ps(p, t), lanes_of(L3));
        p        = _mm_add_ps(_mm_mul_ps(p, t), lanes_of(L4));
        p        = _mm_add_ps(_mm_mul_ps(p, t), lanes_of(L5));
        p        = _mm_add_ps(_mm_mul_ps(p, t), lanes_of(L6));
        p        = _mm_add_ps(_mm_mul_ps(p, t), lanes_of(L7));
        p        = _mm_add_ps(_mm_mul_ps(p, t), lanes_of(L8));

        // The result is t − t²/2 + t³·p + e·ln 2, with the large terms added last to limit
        // rounding loss.
        __m128 q = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(p, t), z), _mm_mul_ps(lanes_of(LXE), e));
        q        = _mm_sub_ps(q, _mm_mul_ps(lanes_of(L9), z));
        return _mm_add_ps(_mm_add_ps(q, t), _mm_mul_ps(lanes_of(LN2), e));
    }

    void axis_apply_log(float *x, float *y, const float *v, float zero, float norm_x, float norm_y, size_t count)
    {
        const __m128 sign  = _mm_castsi128_ps(lanes_of(X_SIGN));
        // The floor keeps silent samples out of zero, where ln has no value; the factor zero must
        // be positive for the same reason.
        const __m128 floor = lanes_of(X_AMP_THRESH);
        const __m128 vzero = _mm_set1_ps(zero), vnx = _mm_set1_ps(norm_x), vny = _mm_set1_ps(norm_y);
        for_lanes(
            x, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            // The maximum takes its second operand when the first is NaN.
            const __m128 a = _mm_mul_ps(_mm_max_ps(_mm_and_ps(W::load(&v[i]), sign), floor), vzero);
            const __m128 l = ln(a);
            W::store_lead(&x[i], _mm_add_ps(W::load_lead(&x[i]), _mm_mul_ps(vnx, l)));
            W::store(&y[i], _mm_add_ps(W::load(&y[i]), _mm_mul_ps(vny, l))); },
            v, y);
    }
}
