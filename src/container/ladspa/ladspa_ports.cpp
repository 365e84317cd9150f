/*
 * Keeps the values that pass between a LADSPA host and the plug-in. Audio ports hand out the bound
 * host buffer itself. An input port holds the adjusted value for the plug-in beside the raw host
 * value, and an output port merges each written value into its own copy by a rule chosen at
 * construction.
 */
#include <container/ladspa/ladspa_ports.h>

#include <math.h>

#include <core/port_values.h>

namespace urx
{
    LADSPAPort::LADSPAPort(const port_t *meta):
        IPort(meta),
        data(nullptr)
    {
    }

    LADSPAPort::~LADSPAPort()
    {
        data = nullptr;
    }

    void LADSPAPort::bind(void *data)
    {
        this->data = data;
    }

    LADSPAAudioPort::LADSPAAudioPort(const port_t *meta):
        LADSPAPort(meta)
    {
    }

    void *LADSPAAudioPort::getBuffer()
    {
        return data;
    }

    LADSPAInputPort::LADSPAInputPort(const port_t *meta):
        LADSPAPort(meta),
        value(meta->start),
        host_value(NAN)
    {
    }

    LADSPAInputPort::~LADSPAInputPort()
    {
        // A stale read after deletion shows up as NaN, not as a value.
        value      = NAN;
        host_value = NAN;
    }

    float LADSPAInputPort::getValue()
    {
        return value;
    }

    // Both sides of the comparison are adjusted values, so the old one is read before it is
    // overwritten. The raw v goes to host_value only.
    bool LADSPAInputPort::take(float v)
    {
        const float last = value;
        value            = input_control_value(meta, v);
        host_value       = v;
        return input_control_changed(value, last);
    }

    LADSPAOutputPort::LADSPAOutputPort(const port_t *meta):
        LADSPAPort(meta),
        value(meta->start),
        rule(output_control_rule(meta)),
        unconnected(0.0f)
    {
        // An output port has a real float behind data from the start, and bind() keeps it so when
        // the host passes null.
        data = &unconnected;
    }

    void LADSPAOutputPort::bind(void *data)
    {
        this->data = (data != nullptr) ? data : &unconnected;
    }

    LADSPAOutputPort::~LADSPAOutputPort()
    {
        value = NAN;
    }

    float LADSPAOutputPort::getValue()
    {
        return value;
    }

    void LADSPAOutputPort::setValue(float v)
    {
        value = output_control_value(rule, value, v);
    }
}
