#ifndef URX_SRC_DSP_SSE_EXTREME_LANES_H_
#define URX_SRC_DSP_SSE_EXTREME_LANES_H_

#include "constants.h"
#include "lanes.h"

// The accumulators of the extreme scans, for the members that find
// extremes on a pass of their own: the same lanes in the same order give
// the same results, NaN elements included.
namespace sse
{
    struct lower_t
    {
            static __m128 lanes(__m128 a, __m128 b) { return _mm_min_ps(a, b); }
            static __m128 first(__m128 a, __m128 b) { return _mm_min_ss(a, b); }
    };

    struct higher_t
    {
            static __m128 lanes(__m128 a, __m128 b) { return _mm_max_ps(a, b); }
            static __m128 first(__m128 a, __m128 b) { return _mm_max_ss(a, b); }
    };

    // Per-lane extremes. The first element seeds every lane, so lanes
    // that never see an element cannot bias the result.
    template <class Pick>
    struct extreme_t
    {
            __m128 m;
            explicit extreme_t(__m128 seed):
                m(seed) {}
            void  add(single_t, __m128 v) { m = Pick::first(m, v); }
            void  add(vector_t, __m128 v) { m = Pick::lanes(m, v); }
            float result() const
            {
                const __m128 half = Pick::lanes(m, _mm_movehl_ps(m, m));
                return _mm_cvtss_f32(Pick::first(half, _mm_shuffle_ps(half, half, _MM_SHUFFLE(1, 1, 1, 1))));
            }
    };

    using lowest_t  = extreme_t<lower_t>;
    using highest_t = extreme_t<higher_t>;

    struct both_t
    {
            lowest_t  lo;
            highest_t hi;
            explicit both_t(__m128 seed):
                lo(seed), hi(seed) {}
            template <class W>
            void add(W w, __m128 v)
            {
                lo.add(w, v);
                hi.add(w, v);
            }
    };

    struct magnitude_t
    {
            static __m128 of(__m128 v) { return _mm_and_ps(v, _mm_castsi128_ps(lanes_of(X_SIGN))); }
    };
}

#endif // URX_SRC_DSP_SSE_EXTREME_LANES_H_
