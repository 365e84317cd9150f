/*
 * Reduces float arrays to one sum by handing sum_lanes a lambda that yields the vector of terms at
 * index i. convolve builds on convolve_single, calling it once per output sample.
 */
#include <dsp/sse/vector.h>

#include "constants.h"
#include "lanes.h"

namespace sse
{
    float h_sum(const float *src, size_t count)
    {
        return sum_lanes(
            src, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            return W::load_lead(&src[i]); },
            src);
    }

    float h_sqr_sum(const float *src, size_t count)
    {
        return sum_lanes(
            src, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            const __m128 x = W::load_lead(&src[i]);
            return _mm_mul_ps(x, x); },
            src);
    }

    float h_abs_sum(const float *src, size_t count)
    {
        // The mask is ANDed into each lane, so the absolute value relies on X_SIGN having bit 31
        // clear and the other bits set.
        const __m128 sign = _mm_castsi128_ps(lanes_of(X_SIGN));
        return sum_lanes(
            src, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            return _mm_and_ps(W::load_lead(&src[i]), sign); },
            src);
    }

    float convolve_single(const float *src, const float *conv, size_t length)
    {
        return sum_lanes(
            src, length, [&](auto w, size_t i)
            {
            using W = decltype(w);
            return _mm_mul_ps(W::load_lead(&src[i]), W::load(&conv[i])); },
            src, conv);
    }

    // dst[i] is the sum of src[i + k] * conv[k], with conv not reversed, so src must hold count +
    // length - 1 floats: 4 outputs of length 3 read src[0] to src[5].
    void convolve(float *dst, const float *src, const float *conv, size_t length, size_t count)
    {
        if (count == 0)
            return;
        if (length == 0)
        {
            fill_zero(dst, count);
            return;
        }
        // Ascending order: dst may be src (see the portable member).
        for (size_t i = 0; i < count; ++i)
            dst[i] = convolve_single(&src[i], conv, length);
    }
}
