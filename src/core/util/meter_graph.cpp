/*
 * Condenses a stream of samples into a scrolling graph, one smallest or largest magnitude per
 * period. Samples gather in current until count reaches period; push() then moves the value into
 * history and starts the next. A failed init() leaves the earlier state as it was.
 */
#include <core/util/meter_graph.h>

#include <dsp/dsp.h>

#include <math.h>

namespace urx
{
    MeterGraph::MeterGraph():
        current(-INFINITY),
        count(0),
        period(1),
        minimize(false)
    {
    }

    MeterGraph::~MeterGraph()
    {
        destroy();
    }

    bool MeterGraph::init(size_t frames, size_t period)
    {
        if (period == 0)
            return false;
        // The spare room keeps moves rare: with 100 frames, 300 values can be appended before the
        // live ones must be moved down.
        if (!history.init(frames * 4, frames))
            return false;
        count        = 0;
        current      = fresh();
        this->period = period;
        return true;
    }

    void MeterGraph::destroy()
    {
        history.destroy();
    }

    void MeterGraph::set_method(meter_method_t m)
    {
        minimize = (m == METER_KEEP_MINIMUM);
        // A period already begun keeps the value gathered under the old method.
        if (count == 0)
            current = fresh();
    }

    void MeterGraph::push()
    {
        history.shift();
        history.append(current);
        count   = 0;
        current = fresh();
    }

    float MeterGraph::process_periods(const float *s, size_t n)
    {
        if (minimize)
            return process_pieces(n, [s](size_t offset, size_t k)
                                  { return dsp::abs_min(s + offset, k); });
        return process_pieces(n, [s](size_t offset, size_t k)
                              { return dsp::abs_max(s + offset, k); });
    }

    void MeterGraph::process(float s)
    {
        take(fabsf(s));
        if (++count >= period)
            push();
    }

    float *MeterGraph::data()
    {
        // Oldest value first; push() advances the head, so fetch the pointer again after it.
        return history.head();
    }

    void MeterGraph::fill(float value)
    {
        history.fill(value);
    }
}
