#include <container/ladspa/ladspa_ports.h>

#include <math.h>

#include <core/port_values.h>

namespace urx
{
    LADSPAPort::LADSPAPort(const port_t *meta):
        IPort(meta),
        pData(nullptr)
    {
    }

    LADSPAPort::~LADSPAPort()
    {
        pData       = nullptr;
    }

    void LADSPAPort::bind(void *data)
    {
        pData       = data;
    }

    LADSPAAudioPort::LADSPAAudioPort(const port_t *meta):
        LADSPAPort(meta)
    {
    }

    void *LADSPAAudioPort::getBuffer()
    {
        return pData;
    }

    LADSPAInputPort::LADSPAInputPort(const port_t *meta):
        LADSPAPort(meta),
        fLast(meta->start),
        fValue(meta->start)
    {
    }

    LADSPAInputPort::~LADSPAInputPort()
    {
        // A stale read after deletion shows up as NaN, not as a value.
        fLast       = NAN;
        fValue      = NAN;
    }

    float LADSPAInputPort::getValue()
    {
        return fValue;
    }

    bool LADSPAInputPort::pre_process(size_t)
    {
        if (pData == nullptr)
            return false;
        fValue      = input_control_value(meta, *static_cast<const float *>(pData));
        return input_control_changed(fValue, fLast);
    }

    void LADSPAInputPort::post_process(size_t)
    {
        fLast       = fValue;
    }

    LADSPAOutputPort::LADSPAOutputPort(const port_t *meta):
        LADSPAPort(meta),
        fValue(meta->start)
    {
    }

    LADSPAOutputPort::~LADSPAOutputPort()
    {
        fValue      = NAN;
    }

    float LADSPAOutputPort::getValue()
    {
        return fValue;
    }

    void LADSPAOutputPort::setValue(float value)
    {
        fValue      = output_control_value(meta, fValue, value);
    }

    bool LADSPAOutputPort::pre_process(size_t)
    {
        fValue      = output_control_reset(meta, fValue);
        return false;
    }

    void LADSPAOutputPort::post_process(size_t)
    {
        if (pData != nullptr)
            *static_cast<float *>(pData) = fValue;
        fValue      = output_control_reset(meta, fValue);
    }
}
