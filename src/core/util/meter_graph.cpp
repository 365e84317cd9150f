#include <core/util/meter_graph.h>

#include <dsp/dsp.h>

#include <math.h>

namespace urx
{
    MeterGraph::MeterGraph():
        current(0.0f),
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
        if (!history.init(frames * 4, frames))
            return false;
        current      = 0.0f;
        count        = 0;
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
    }

    void MeterGraph::push()
    {
        history.shift();
        history.append(current);
        count = 0;
    }

    float MeterGraph::process_periods(const float *s, size_t n)
    {
        float extreme = 0.0f;
        for (bool first = true; n > 0; first = false)
        {
            size_t k = period - count;
            if (k > n)
                k = n;

            const float v = (minimize) ? dsp::abs_min(s, k) : dsp::abs_max(s, k);
            take(v);
            extreme = (first) ? v : merged(extreme, v);
            count += k;
            s += k;
            n -= k;

            if (count >= period)
                push();
        }
        return extreme;
    }

    void MeterGraph::process(float s)
    {
        take(fabsf(s));
        if (++count >= period)
            push();
    }

    float *MeterGraph::data()
    {
        return history.head();
    }

    void MeterGraph::fill(float value)
    {
        history.fill(value);
    }
}
