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
        current         = 0.0f;
        count           = 0;
        this->period    = period;
        return true;
    }

    void MeterGraph::destroy()
    {
        history.destroy();
    }

    void MeterGraph::set_method(meter_method_t m)
    {
        minimize        = (m == METER_KEEP_MINIMUM);
    }

    void MeterGraph::take(float v)
    {
        if (count == 0)
            current = v;
        else if (minimize)
            current = (v < current) ? v : current;
        else
            current = (v > current) ? v : current;
    }

    void MeterGraph::push()
    {
        history.shift();
        history.append(current);
        count           = 0;
    }

    void MeterGraph::process(const float *s, size_t n)
    {
        while (n > 0)
        {
            size_t k = period - count;
            if (k > n)
                k = n;

            take((minimize) ? dsp::abs_min(s, k) : dsp::abs_max(s, k));
            count  += k;
            s      += k;
            n      -= k;

            if (count >= period)
                push();
        }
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
