/*
 * Reduces an array to one number or position: extremes, their indices, sums and a dot product. The
 * four index searches share one scan that takes a key, plain or absolute, and a comparison. The
 * single-value extremes run that search and read the element back, so value and index agree.
 */
#include <dsp/native/vector.h>

#include <math.h>

namespace native
{
    namespace
    {
        // Key for comparing elements with their sign.
        struct value_t
        {
                static float of(float x) { return x; }
        };

        // Key for comparing by size, so that -5 outranks 2.
        struct magnitude_t
        {
                static float of(float x) { return fabsf(x); }
        };

        // Index of the first element whose key beats the running extreme:
        // the scan keeps its value when a comparison fails, so a later equal
        // element does not win.
        template <class Key, class Beats>
        inline size_t first_extreme(const float *src, size_t count, Beats beats)
        {
            // An empty array gives 0, the same as a hit on the first element, so callers must
            // check count before using the index.
            size_t index = 0;
            if (count == 0)
                return index;
            // A NaN here makes the later comparisons fail, so index 0 is returned; a NaN further
            // on is passed over.
            float m = Key::of(src[0]);
            for (size_t i = 1; i < count; ++i)
            {
                const float k = Key::of(src[i]);
                if (beats(k, m))
                {
                    m     = k;
                    index = i;
                }
            }
            return index;
        }

        // Both comparisons are strict, which keeps the first of equals: for 2, -5, 5 the largest
        // magnitude is at index 1.
        inline bool below(float x, float m) { return m > x; }
        inline bool above(float x, float m) { return x > m; }
    }

    size_t min_index(const float *src, size_t count) { return first_extreme<value_t>(src, count, below); }
    size_t max_index(const float *src, size_t count) { return first_extreme<value_t>(src, count, above); }
    size_t abs_min_index(const float *src, size_t count) { return first_extreme<magnitude_t>(src, count, below); }
    size_t abs_max_index(const float *src, size_t count) { return first_extreme<magnitude_t>(src, count, above); }

    float min(const float *src, size_t count)
    {
        // The count is tested first because index 0 of an empty array must not be read.
        return (count > 0) ? src[min_index(src, count)] : 0.0f;
    }

    float max(const float *src, size_t count)
    {
        return (count > 0) ? src[max_index(src, count)] : 0.0f;
    }

    float abs_min(const float *src, size_t count)
    {
        return (count > 0) ? fabsf(src[abs_min_index(src, count)]) : 0.0f;
    }

    float abs_max(const float *src, size_t count)
    {
        return (count > 0) ? fabsf(src[abs_max_index(src, count)]) : 0.0f;
    }

    void minmax(const float *src, size_t count, float *min, float *max)
    {
        // Empty input leaves min and max as the caller set them; normalize relies on this and
        // starts both at 0.
        if (count == 0)
            return;
        // Starting from the first element rather than 0 keeps the minimum right when the values
        // are all positive.
        float lo = src[0], hi = src[0];
        for (size_t i = 1; i < count; ++i)
        {
            const float x = src[i];
            if (lo > x)
                lo = x;
            if (x > hi)
                hi = x;
        }
        *min = lo;
        *max = hi;
    }

    float h_sum(const float *src, size_t count)
    {
        // Summed in array order in single precision, so another order may round differently.
        float s = 0.0f;
        for (size_t i = 0; i < count; ++i)
            s += src[i];
        return s;
    }

    float h_sqr_sum(const float *src, size_t count)
    {
        float s = 0.0f;
        for (size_t i = 0; i < count; ++i)
            s += src[i] * src[i];
        return s;
    }

    float h_abs_sum(const float *src, size_t count)
    {
        float s = 0.0f;
        for (size_t i = 0; i < count; ++i)
        {
            const float x = src[i];
            // A negative value is subtracted, so -3 adds 3. A NaN fails the test, but subtracting
            // it still makes the sum NaN.
            if (x >= 0.0f)
                s += x;
            else
                s -= x;
        }
        return s;
    }

    float scalar_mul(const float *a, const float *b, size_t count)
    {
        float s = 0.0f;
        for (size_t i = 0; i < count; ++i)
            s += a[i] * b[i];
        return s;
    }
}
