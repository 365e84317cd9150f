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
        prev_value(meta->start),
        value(meta->start)
    {
    }

    LADSPAInputPort::~LADSPAInputPort()
    {
        // A stale read after deletion shows up as NaN, not as a value.
        prev_value = NAN;
        value      = NAN;
    }

    float LADSPAInputPort::getValue()
    {
        return value;
    }

    bool LADSPAInputPort::pre_process(size_t)
    {
        if (data == nullptr)
            return false;
        value = input_control_value(meta, *static_cast<const float *>(data));
        return input_control_changed(value, prev_value);
    }

    void LADSPAInputPort::post_process(size_t)
    {
        prev_value = value;
    }

    LADSPAOutputPort::LADSPAOutputPort(const port_t *meta):
        LADSPAPort(meta),
        value(meta->start)
    {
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
        value = output_control_value(meta, value, v);
    }

    bool LADSPAOutputPort::pre_process(size_t)
    {
        value = output_control_reset(meta, value);
        return false;
    }

    void LADSPAOutputPort::post_process(size_t)
    {
        if (data != nullptr)
            *static_cast<float *>(data) = value;
        value = output_control_reset(meta, value);
    }
}
