/*
 * Copies, fills and reverses float arrays; the three constant fills go through fill.
 */
#include <dsp/native/vector.h>

#include <string.h>

#include "../bits.h"

namespace native
{
    void copy(float *dst, const float *src, size_t count)
    {
        // memcpy does not allow overlap, so the same array returns early and a partial overlap
        // needs move.
        if ((dst == src) || (count == 0))
            return;
        memcpy(dst, src, count * sizeof(float));
    }

    void move(float *dst, const float *src, size_t count)
    {
        if ((dst == src) || (count == 0))
            return;
        memmove(dst, src, count * sizeof(float));
    }

    void fill(float *dst, float value, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            dst[i] = value;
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

    void reverse(float *dst, size_t count)
    {
        // An empty array must leave here, before tail is formed from count - 1.
        if (count < 2)
            return;
        float *head = dst, *tail = dst + count - 1;
        // The ends walk inward until they meet: with 5 elements, 0-4 and 1-3 swap and 2 stays.
        while (head < tail)
        {
            // Swap as bit patterns: the elements may be any value, NaNs too.
            const uint32_t a = dsp::load_bits(head);
            dsp::store_bits(head++, dsp::load_bits(tail));
            dsp::store_bits(tail--, a);
        }
    }
}
