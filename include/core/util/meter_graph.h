#ifndef URX_CORE_UTIL_METER_GRAPH_H_
#define URX_CORE_UTIL_METER_GRAPH_H_

#include <core/util/shift_buffer.h>
#include <dsp/dsp.h>

#include <math.h>
#include <stddef.h>

namespace urx
{
    enum meter_method_t
    {
        METER_KEEP_MAXIMUM = 0, // a point is the largest magnitude of its period
        METER_KEEP_MINIMUM = 1  // a point is the smallest magnitude of its period
    };

    // Decimated level history of the editor's scrolling graphs: one point per
    // period of samples, a fixed number of points, oldest first. Audio thread
    // only, except init and destroy, which run while no processing call runs.
    class MeterGraph
    {
        private:
            ShiftBuffer history;  // the points, oldest first
            float       current;  // extreme of the period in progress; fresh() before its first sample
            size_t      count;    // samples already taken into current
            size_t      period;   // samples per point, at least 1
            bool        minimize; // keep the smallest magnitude

        private:
            // The extreme of two magnitudes that the method keeps.
            float merged(float a, float b) const
            {
                if (minimize)
                    return (b < a) ? b : a;
                return (b > a) ? b : a;
            }
            // Merges one magnitude into the period in progress.
            void take(float v)
            {
                current = (count == 0) ? v : merged(current, v);
            }
            // What current holds before the first sample of a period: what
            // any magnitude replaces.
            float fresh() const { return (minimize) ? INFINITY : -INFINITY; }
            // Ends the period: its extreme becomes the newest point.
            void push();
            // process() for a block that ends a period.
            float process_periods(const float *s, size_t n);

        public:
            MeterGraph();
            ~MeterGraph();

        public:
            // A window of frames zero points; false for a period of 0 or a
            // failed allocation. The method stays as it was.
            bool init(size_t frames, size_t period);
            void destroy();

            void set_method(meter_method_t m);

            // Returns the largest magnitude of the block (the smallest for a
            // minimum graph), 0 for none: a level meter of the same samples
            // reads it instead of scanning them again.
            inline float process(const float *s, size_t n);
            void         process(float s);
            // Whether a block of n samples ends the period in progress: then
            // process() scans the samples period by period.
            bool ends_period(size_t n) const { return count + n >= period; }
            // The same as process(s, n), for a block that ends no period and
            // whose extreme a pass over it already found (as abs_max, or
            // abs_min for a minimum graph, returns it).
            inline float process(const float *s, size_t n, float extreme);
            // The same for a graph that keeps the largest magnitudes and
            // an extreme that is not NaN, which then needs no other test.
            inline float process_max(const float *s, size_t n, float extreme);
            // The same as process(s, n) for the samples whose magnitudes
            // scan(offset, length) finds, called once for each piece of the
            // n samples that falls into one period, in order: its extreme
            // of those samples (as abs_max, or abs_min for a minimum graph,
            // returns it) serves the history and the result. A pass that
            // writes the samples can so find their extremes on its way.
            template <class Scan>
            inline float process_pieces(size_t n, Scan &&scan);

            // The oldest point of the window; null without storage.
            float *data();
            // Sets every point of the window; the period in progress stays.
            void fill(float value);
    };

    // Inline: most blocks end no period, and then the call is one scan or
    // a merge.
    inline float MeterGraph::process(const float *s, size_t n)
    {
        if ((n == 0) || (ends_period(n)))
            return process_periods(s, n);
        const float v = (minimize) ? dsp::abs_min(s, n) : dsp::abs_max(s, n);
        take(v);
        count += n;
        return v;
    }

    template <class Scan>
    inline float MeterGraph::process_pieces(size_t n, Scan &&scan)
    {
        float extreme = 0.0f;
        for (size_t offset = 0; offset < n;)
        {
            size_t k = period - count;
            if (k > n - offset)
                k = n - offset;

            const float v = scan(offset, k);
            take(v);
            extreme = (offset == 0) ? v : merged(extreme, v);
            count += k;
            offset += k;

            if (count >= period)
                push();
        }
        return extreme;
    }

    inline float MeterGraph::process_max(const float *s, size_t n, float extreme)
    {
        if ((n == 0) || (ends_period(n)))
            return process_periods(s, n);
        current = (extreme > current) ? extreme : current;
        count += n;
        return extreme;
    }

    inline float MeterGraph::process(const float *s, size_t n, float extreme)
    {
        if ((n == 0) || (ends_period(n)))
            return process_periods(s, n);
        take(extreme);
        count += n;
        return extreme;
    }
}

#endif // URX_CORE_UTIL_METER_GRAPH_H_
