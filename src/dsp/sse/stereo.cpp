/*
 * Converts between left/right and mid/side pairs of float arrays. Mid is half the sum and side
 * half the difference, so the way back is a plain sum and difference with no scale. Each function
 * hands for_lanes a lambda, whose tag w picks the load and store used at index i, and the pointers
 * of both inputs. The functions that write two outputs end with a store fence.
 */
#include <dsp/sse/vector.h>

#include "lanes.h"

// Led by the first input. Each step loads both inputs before it stores, so
// the outputs may be the input arrays.
namespace sse
{
    void lr_to_ms(float *m, float *s, const float *l, const float *r, size_t count)
    {
        // An empty run also skips the fence.
        if (count == 0)
            return;
        // Halving here makes the conversion reversible: left 1 and right 0.5 give mid 0.75 and
        // side 0.25, and ms_to_lr returns 0.75 + 0.25 = 1 and 0.75 - 0.25 = 0.5.
        const __m128 half = _mm_set1_ps(0.5f);
        for_lanes(
            l, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            const __m128 left = W::load_lead(&l[i]), right = W::load(&r[i]);
            W::store(&m[i], _mm_mul_ps(_mm_add_ps(left, right), half));
            W::store(&s[i], _mm_mul_ps(_mm_sub_ps(left, right), half)); },
            l, r);
        // Makes the stores above visible before any that this thread issues later, weakly ordered
        // ones included.
        _mm_sfence();
    }

    void lr_to_mid(float *m, const float *l, const float *r, size_t count)
    {
        const __m128 half = _mm_set1_ps(0.5f);
        for_lanes(
            l, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            W::store(&m[i], _mm_mul_ps(_mm_add_ps(W::load_lead(&l[i]), W::load(&r[i])), half)); },
            l, r);
    }

    void lr_to_side(float *s, const float *l, const float *r, size_t count)
    {
        const __m128 half = _mm_set1_ps(0.5f);
        for_lanes(
            l, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            W::store(&s[i], _mm_mul_ps(_mm_sub_ps(W::load_lead(&l[i]), W::load(&r[i])), half)); },
            l, r);
    }

    void ms_to_lr(float *l, float *r, const float *m, const float *s, size_t count)
    {
        if (count == 0)
            return;
        for_lanes(
            m, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            const __m128 mid = W::load_lead(&m[i]), side = W::load(&s[i]);
            W::store(&l[i], _mm_add_ps(mid, side));
            W::store(&r[i], _mm_sub_ps(mid, side)); },
            m, s);
        _mm_sfence();
    }

    void ms_to_left(float *l, const float *m, const float *s, size_t count)
    {
        for_lanes(
            m, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            W::store(&l[i], _mm_add_ps(W::load_lead(&m[i]), W::load(&s[i]))); },
            m, s);
    }

    void ms_to_right(float *r, const float *m, const float *s, size_t count)
    {
        for_lanes(
            m, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            W::store(&r[i], _mm_sub_ps(W::load_lead(&m[i]), W::load(&s[i]))); },
            m, s);
    }
}
