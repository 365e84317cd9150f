/*
 * Element-wise arithmetic on float arrays: magnitude, gain, product and weighted sums. Each loop
 * hands for_lanes a generic lambda whose tag type W supplies the loads and stores, so one body
 * serves every width it is called with. The lead accessors go with the array passed first to
 * for_lanes, the plain ones with the sources. sub_multiplied and integrate have no loop of their
 * own and pass changed factors on.
 */
#include <dsp/sse/vector.h>

#include "constants.h"
#include "lanes.h"

namespace sse
{
    // X_SIGN is 0x7FFFFFFF, all bits but the sign, so -2.5 becomes 2.5 and -0.0 becomes +0.0.
    void abs(float *dst, const float *src, size_t count)
    {
        // A mask on the bits: NaN payloads stay as they are.
        const __m128 mask = _mm_castsi128_ps(lanes_of(X_SIGN));
        for_lanes(
            dst, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            W::store_lead(&dst[i], _mm_and_ps(W::load(&src[i]), mask)); },
            src);
    }

    void scale(float *dst, const float *src, float k, size_t count)
    {
        if (count == 0)
            return;
        const __m128 vk = _mm_set1_ps(k);
        for_lanes(
            dst, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            W::store_lead(&dst[i], _mm_mul_ps(W::load(&src[i]), vk)); },
            src);
        // Orders the stores of the loop before any store the caller makes afterwards.
        _mm_sfence();
    }

    void multiply(float *dst, const float *src1, const float *src2, size_t count)
    {
        for_lanes(
            dst, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            W::store_lead(&dst[i], _mm_mul_ps(W::load(&src1[i]), W::load(&src2[i]))); },
            src1, src2);
    }

    void add_multiplied(float *dst, const float *src, float k, size_t count)
    {
        if (count == 0)
            return;
        const __m128 vk = _mm_set1_ps(k);
        for_lanes(
            dst, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            W::store_lead(&dst[i], _mm_add_ps(W::load_lead(&dst[i]), _mm_mul_ps(W::load(&src[i]), vk))); },
            dst, src);
        _mm_sfence();
    }

    void sub_multiplied(float *dst, const float *src, float k, size_t count)
    {
        add_multiplied(dst, src, -k, count);
    }

    void mix(float *dst, const float *src1, const float *src2, float k1, float k2, size_t count)
    {
        if (count == 0)
            return;
        const __m128 vk1 = _mm_set1_ps(k1), vk2 = _mm_set1_ps(k2);
        for_lanes(
            dst, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            W::store_lead(&dst[i], _mm_add_ps(_mm_mul_ps(W::load(&src1[i]), vk1), _mm_mul_ps(W::load(&src2[i]), vk2))); },
            src1, src2);
        _mm_sfence();
    }

    void integrate(float *dst, const float *src, float k, size_t count)
    {
        // dst moves towards src by the fraction k: with k = 0.25, dst = 8 and src = 4 the result
        // is 6 + 1 = 7. Passing dst as src1 works because each group is loaded before the store to
        // the same index.
        mix(dst, dst, src, 1.0f - k, k, count);
    }

    void mix_add(float *dst, const float *src1, const float *src2, float k1, float k2, size_t count)
    {
        if (count == 0)
            return;
        const __m128 vk1 = _mm_set1_ps(k1), vk2 = _mm_set1_ps(k2);
        for_lanes(
            dst, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            const __m128 sum = _mm_add_ps(W::load_lead(&dst[i]), _mm_mul_ps(W::load(&src1[i]), vk1));
            W::store_lead(&dst[i], _mm_add_ps(sum, _mm_mul_ps(W::load(&src2[i]), vk2))); },
            dst, src1, src2);
        _mm_sfence();
    }
}
