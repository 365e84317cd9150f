/*
 * Finds the smallest and largest values or magnitudes of a float array, and scales an array by its
 * peak. The public scans share one template: Value prepares each vector, Acc gathers it, and
 * for_lanes walks the array. An empty array must be caught before the template is entered, because
 * it reads src[0].
 */
#include <dsp/sse/vector.h>

#include "constants.h"
#include "extreme_lanes.h"
#include "lanes.h"

namespace sse
{
    namespace
    {
        struct plain_t
        {
                static __m128 of(__m128 v) { return v; }
        };

        // Runs the accumulator over a non-empty array.
        template <size_t BLOCK, class Value, class Acc>
        inline Acc extremes(const float *src, size_t count)
        {
            // Every lane starts from the first element, so lanes that a short array never fills
            // hold a real value. Meeting src[0] again in the loop changes no extreme.
            Acc acc(Value::of(_mm_set1_ps(src[0])));
            for_lanes<BLOCK>(
                src, count, [&](auto w, size_t i)
                {
                using W = decltype(w);
                // load_lead may use aligned loads because src itself leads for_lanes.
                acc.add(w, Value::of(W::load_lead(&src[i]))); },
                src);
            return acc;
        }
    }

    float min(const float *src, size_t count)
    {
        return (count > 0) ? extremes<16, plain_t, lowest_t>(src, count).result() : 0.0f;
    }

    float max(const float *src, size_t count)
    {
        return (count > 0) ? extremes<16, plain_t, highest_t>(src, count).result() : 0.0f;
    }

    float abs_min(const float *src, size_t count)
    {
        return (count > 0) ? extremes<24, magnitude_t, lowest_t>(src, count).result() : 0.0f;
    }

    float abs_max(const float *src, size_t count)
    {
        return (count > 0) ? extremes<24, magnitude_t, highest_t>(src, count).result() : 0.0f;
    }

    void minmax(const float *src, size_t count, float *min, float *max)
    {
        // The outputs stay unwritten here, unlike in abs_minmax; normalize relies on its own
        // zeros.
        if (count == 0)
            return;
        const both_t acc = extremes<16, plain_t, both_t>(src, count);
        *min             = acc.lo.result();
        *max             = acc.hi.result();
    }

    void abs_minmax(const float *src, size_t count, float *min, float *max)
    {
        // The accumulators of abs_min and abs_max side by side, so that
        // NaN elements leave the same results as the two separate scans.
        if (count == 0)
        {
            *min = 0.0f;
            *max = 0.0f;
            return;
        }
        const both_t acc = extremes<24, magnitude_t, both_t>(src, count);
        *min             = acc.lo.result();
        *max             = acc.hi.result();
    }

    void normalize(float *dst, const float *src, size_t count)
    {
        float lo = 0.0f, hi = 0.0f;
        minmax(src, count, &lo, &hi);
        lo               = (lo > 0.0f) ? lo : -lo;
        hi               = (hi > 0.0f) ? hi : -hi;
        // The larger magnitude of the two ends is the peak: for {-4, 2}, lo becomes 4, hi stays 2,
        // and scaling by 0.25 gives {-1, 0.5}. A zero peak takes the copy, avoiding a division by
        // zero.
        const float peak = (lo > hi) ? lo : hi;
        if (peak > 0.0f)
            scale(dst, src, 1.0f / peak, count);
        else
            copy(dst, src, count);
    }
}
