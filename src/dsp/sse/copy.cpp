/*
 * Copies, fills and reverses float arrays. copy runs forward, while move picks the direction that
 * reads overlapping source elements before they are overwritten. The constant fills go through
 * fill, which adds a fence after fill_forward.
 */
#include <dsp/sse/vector.h>

#include "lanes.h"

namespace sse
{
    void copy_forward(float *dst, const float *src, size_t count)
    {
        // Each vector is loaded before it is stored, in ascending order, so
        // a destination below an overlapping source works.
        for_lanes<32>(
            dst, count, [&](auto w, size_t i)
            {
            using W = decltype(w);
            W::store_lead(&dst[i], W::load(&src[i])); },
            src);
    }

    void copy_backward(float *dst, const float *src, size_t count)
    {
        // The mirror image of copy_forward: from the end, for a destination
        // above an overlapping source.
        size_t n = count;
        // Single elements go first, from the end, until &dst[n] is 16-byte aligned. The aligned
        // stores below depend on it, and n then falls by multiples of four, which keeps the
        // alignment.
        for (; (n > 0) && (!aligned16(&dst[n])); --n)
            _mm_store_ss(&dst[n - 1], _mm_load_ss(&src[n - 1]));
        for (; n >= 32; n -= 32)
        {
            prefetch_at(&src[n - 32], -256);
#pragma GCC unroll 8
            // The address falls as j grows, so groups are stored from the top down and an
            // overlapping source below dst is read in time.
            for (size_t j = 4; j <= 32; j += 4)
                _mm_store_ps(&dst[n - j], _mm_loadu_ps(&src[n - j]));
        }
        for (; n >= 4; n -= 4)
            _mm_store_ps(&dst[n - 4], _mm_loadu_ps(&src[n - 4]));
        for (; n > 0; --n)
            _mm_store_ss(&dst[n - 1], _mm_load_ss(&src[n - 1]));
    }

    void fill_forward(float *dst, float value, size_t count)
    {
        const __m128 v = _mm_set1_ps(value);
        for_lanes<32>(dst, count, [&](auto w, size_t i)
                      {
            using W = decltype(w);
            W::store_lead(&dst[i], v); });
    }

    void copy(float *dst, const float *src, size_t count)
    {
        if ((dst == src) || (count == 0))
            return;
        copy_forward(dst, src, count);
        _mm_sfence();
    }

    void move(float *dst, const float *src, size_t count)
    {
        if ((dst == src) || (count == 0))
            return;
        // With dst = src + 1 a forward copy would overwrite src[1] before reading it, so that case
        // runs backward.
        if (dst < src)
            copy_forward(dst, src, count);
        else
            copy_backward(dst, src, count);
    }

    void fill(float *dst, float value, size_t count)
    {
        if (count == 0)
            return;
        fill_forward(dst, value, count);
        _mm_sfence();
    }

    void fill_zero(float *dst, size_t count)
    {
        fill(dst, 0.0f, count);
    }

    void fill_one(float *dst, size_t count)
    {
        fill(dst, 1.0f, count);
    }

    void fill_minus_one(float *dst, size_t count)
    {
        fill(dst, -1.0f, count);
    }

    static inline void swap_single(float *a, float *b)
    {
        const __m128 x = _mm_load_ss(a);
        _mm_store_ss(a, _mm_load_ss(b));
        _mm_store_ss(b, x);
    }

    static inline __m128 reversed(__m128 v)
    {
        return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3));
    }

    // Swaps mirrored elements from both ends inward; n counts those not yet placed, and the middle
    // one of an odd count stays where it is.
    void reverse(float *dst, size_t count)
    {
        if (count < 2)
            return;
        float *head = dst, *tail = dst + count; // tail: one past the back end
        size_t n = count;
        // Only head is brought to alignment. Where tail falls depends on count, so its vector
        // loads and stores are unaligned.
        for (; (n >= 2) && (!aligned16(head)); n -= 2)
            swap_single(head++, --tail);
        for (; n >= 32; n -= 32, head += 16, tail -= 16)
        {
#pragma GCC unroll 4
            for (size_t j = 0; j < 16; j += 4)
            {
                // Both groups are loaded before either is stored, since each is written to the
                // other's place.
                const __m128 a = _mm_load_ps(&head[j]);
                // The cast keeps the index signed and negative; in size_t it would wrap.
                const __m128 b = _mm_loadu_ps(&tail[-4 - ptrdiff_t(j)]);
                _mm_store_ps(&head[j], reversed(b));
                _mm_storeu_ps(&tail[-4 - ptrdiff_t(j)], reversed(a));
            }
        }
        for (; n >= 8; n -= 8, head += 4, tail -= 4)
        {
            const __m128 a = _mm_load_ps(head);
            const __m128 b = _mm_loadu_ps(tail - 4);
            _mm_store_ps(head, reversed(b));
            _mm_storeu_ps(tail - 4, reversed(a));
        }
        // At most seven elements remain, which takes three swaps and leaves the fourth in place.
        for (; n >= 2; n -= 2)
            swap_single(head++, --tail);
        _mm_sfence();
    }
}
