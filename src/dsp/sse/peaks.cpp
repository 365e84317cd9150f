#include <dsp/dsp.h>
#include <dsp/sse/vector.h>

#include "constants.h"
#include "extreme_lanes.h"
#include "lanes.h"

#include <math.h>
#include <stddef.h>

namespace sse
{
    namespace
    {
        // Largest magnitude per lane, from zero, and the lanes' sums of the
        // magnitudes, which turn NaN exactly when a NaN passed (a sum of
        // non-negative terms never makes one): a NaN in any lane makes the
        // result NaN, so the lanes' order (which decides where _mm_max_ps
        // drops a NaN) never shows.
        struct peak_t
        {
                __m128 m   = _mm_setzero_ps();
                __m128 sum = _mm_setzero_ps();

                // a: magnitudes, whose signs are clear.
                void add_magnitude(single_t, __m128 a)
                {
                    sum = _mm_add_ss(sum, a);
                    m   = _mm_max_ss(m, a);
                }
                void add_magnitude(vector_t, __m128 a)
                {
                    sum = _mm_add_ps(sum, a);
                    m   = _mm_max_ps(m, a);
                }
                template <class W>
                void add(W w, __m128 v)
                {
                    add_magnitude(w, _mm_and_ps(v, _mm_castsi128_ps(lanes_of(X_SIGN))));
                }
                bool  met_nan() const { return _mm_movemask_ps(_mm_cmpunord_ps(sum, sum)) != 0; }
                float result() const
                {
                    if (met_nan())
                        return NAN;
                    const __m128 half = _mm_max_ps(m, _mm_movehl_ps(m, m));
                    return _mm_cvtss_f32(_mm_max_ss(half, _mm_shuffle_ps(half, half, _MM_SHUFFLE(1, 1, 1, 1))));
                }
        };

        // The results of two peaks, reduced side by side.
        inline void pair_results(const peak_t &p1, const peak_t &p2, float *r1, float *r2)
        {
            const __m128 half = _mm_max_ps(_mm_movelh_ps(p1.m, p2.m), _mm_movehl_ps(p2.m, p1.m));
            const __m128 both = _mm_max_ps(half, _mm_shuffle_ps(half, half, _MM_SHUFFLE(2, 3, 0, 1)));
            *r1               = (p1.met_nan()) ? NAN : _mm_cvtss_f32(both);
            *r2               = (p2.met_nan()) ? NAN : _mm_cvtss_f32(_mm_movehl_ps(both, both));
        }
    }

    float abs_and_max(float *dst, const float *src, size_t count)
    {
        const __m128 mask = _mm_castsi128_ps(lanes_of(X_SIGN));
        peak_t       p;
        for_lanes(
            dst, count, [&](auto w, size_t i)
            {
            using W        = decltype(w);
            const __m128 y = _mm_and_ps(W::load(&src[i]), mask);
            W::store_lead(&dst[i], y);
            p.add_magnitude(w, y); },
            src);
        return p.result();
    }

    float abs_mid_max(float *m, const float *l, const float *r, size_t count)
    {
        // The lanes of lr_to_mid, led by l as there.
        const __m128 half = _mm_set1_ps(0.5f);
        const __m128 mask = _mm_castsi128_ps(lanes_of(X_SIGN));
        peak_t       p;
        for_lanes(
            l, count, [&](auto w, size_t i)
            {
            using W        = decltype(w);
            const __m128 y = _mm_and_ps(_mm_mul_ps(_mm_add_ps(W::load_lead(&l[i]), W::load(&r[i])), half), mask);
            W::store(&m[i], y);
            p.add_magnitude(w, y); },
            l, r);
        return p.result();
    }

    float scale_abs_max(float *dst, const float *src, float k, size_t count)
    {
        const __m128 vk = _mm_set1_ps(k);
        peak_t       p;
        for_lanes(
            dst, count, [&](auto w, size_t i)
            {
            using W        = decltype(w);
            const __m128 y = _mm_mul_ps(W::load(&src[i]), vk);
            W::store_lead(&dst[i], y);
            p.add(w, y); },
            src);
        return p.result();
    }

    float multiply_abs_max(float *dst, const float *src1, const float *src2, size_t count)
    {
        peak_t p;
        for_lanes(
            dst, count, [&](auto w, size_t i)
            {
            using W        = decltype(w);
            const __m128 y = _mm_mul_ps(W::load(&src1[i]), W::load(&src2[i]));
            W::store_lead(&dst[i], y);
            p.add(w, y); },
            src1, src2);
        return p.result();
    }

    void scale_pair_abs_max(float *dst1, float *dst2, const float *src1, const float *src2, float k, size_t count,
                            float *peak1, float *peak2)
    {
        // It serves blocks shorter than a history period, which the host
        // has just written: nothing is prefetched.
        const __m128 vk = _mm_set1_ps(k);
        peak_t       p1, p2;
        for_lanes(
            dst1, count, [&](auto w, size_t i)
            {
            using W         = decltype(w);
            const __m128 y1 = _mm_mul_ps(W::load(&src1[i]), vk);
            const __m128 y2 = _mm_mul_ps(W::load(&src2[i]), vk);
            W::store_lead(&dst1[i], y1);
            W::store(&dst2[i], y2);
            p1.add(w, y1);
            p2.add(w, y2); });
        pair_results(p1, p2, peak1, peak2);
    }

    void multiply_pair_extrema(float *dst1, float *dst2, const float *src1, const float *src2, const float *k,
                               const float *env, size_t count, pair_extrema_t *levels)
    {
        if (count == 0)
        {
            *levels = pair_extrema_t{ 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
            return;
        }
        // Led by the factors, so that their extremes and those of env take
        // the lanes of abs_minmax and abs_max over the same arrays. The
        // stages before wrote every source, so nothing is prefetched.
        const __m128 mask = _mm_castsi128_ps(lanes_of(X_SIGN));
        peak_t       p1, p2;
        both_t       gain(magnitude_t::of(_mm_set1_ps(k[0])));
        highest_t    e(magnitude_t::of(_mm_set1_ps(env[0])));
        for_lanes(
            k, count, [&](auto w, size_t i)
            {
            using W         = decltype(w);
            const __m128 g  = W::load_lead(&k[i]);
            const __m128 y1 = _mm_mul_ps(W::load(&src1[i]), g);
            const __m128 y2 = _mm_mul_ps(W::load(&src2[i]), g);
            W::store(&dst1[i], y1);
            W::store(&dst2[i], y2);
            p1.add(w, y1);
            p2.add(w, y2);
            gain.add(w, _mm_and_ps(g, mask));
            e.add(w, _mm_and_ps(W::load(&env[i]), mask)); });
        // The four largest reduced side by side: each lane takes the
        // steps of extreme_t::result() in its order, so that a NaN among
        // the factors or env leaves what their own scans leave.
        __m128 l0 = p1.m, l1 = p2.m, l2 = gain.hi.m, l3 = e.m;
        _MM_TRANSPOSE4_PS(l0, l1, l2, l3);
        static_assert(offsetof(pair_extrema_t, env_max) == offsetof(pair_extrema_t, peak1) + 3 * sizeof(float),
                      "the four largest lie side by side");
        _mm_storeu_ps(&levels->peak1, _mm_max_ps(_mm_max_ps(l0, l2), _mm_max_ps(l1, l3)));
        levels->k_min = gain.lo.result();
        if (_mm_movemask_ps(_mm_cmpunord_ps(p1.sum, p1.sum)) != 0)
            levels->peak1 = NAN;
        if (_mm_movemask_ps(_mm_cmpunord_ps(p2.sum, p2.sum)) != 0)
            levels->peak2 = NAN;
    }
}
