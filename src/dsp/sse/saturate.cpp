#include <dsp/sse/vector.h>

#include "constants.h"
#include "lanes.h"

namespace sse
{
    // Replaces non-finite lanes by their bit patterns with signed 32-bit
    // compares: w > -1 is the sign; w > +inf and w == +inf the positive NaNs
    // and +inf; among negative lanes, w > -inf and w == -inf the negative
    // NaNs and -inf.
    static inline __m128 saturated(__m128 v)
    {
        const __m128i w        = _mm_castps_si128(v);
        const __m128i p_inf    = lanes_of(X_P_INF);
        const __m128i n_inf    = lanes_of(X_N_INF);
        const __m128i positive = _mm_cmpgt_epi32(w, lanes_of(X_ZERO_M1));
        const __m128i is_p_nan = _mm_cmpgt_epi32(w, p_inf);
        const __m128i is_p_inf = _mm_cmpeq_epi32(w, p_inf);
        const __m128i is_n_nan = _mm_andnot_si128(positive, _mm_cmpgt_epi32(w, n_inf));
        const __m128i is_n_inf = _mm_cmpeq_epi32(w, n_inf);

        const __m128i replaced = _mm_or_si128(_mm_or_si128(is_p_nan, is_p_inf), _mm_or_si128(is_n_nan, is_n_inf));
        const __m128i values   = _mm_or_si128(
              _mm_or_si128(_mm_and_si128(is_p_nan, lanes_of(SX_P_NAN)), _mm_and_si128(is_p_inf, lanes_of(SX_P_INF))),
              _mm_or_si128(_mm_and_si128(is_n_nan, lanes_of(SX_N_NAN)), _mm_and_si128(is_n_inf, lanes_of(SX_N_INF))));
        return _mm_castsi128_ps(_mm_or_si128(_mm_andnot_si128(replaced, w), values));
    }

    void copy_saturated(float *dst, const float *src, size_t count)
    {
        for_lanes(
            dst, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            W::store_lead(&dst[i], saturated(W::load(&src[i]))); },
            src);
    }

    void saturate(float *dst, size_t count)
    {
        for_lanes(
            dst, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            W::store_lead(&dst[i], saturated(W::load_lead(&dst[i]))); },
            dst);
    }
}
