/*
 * Holds a meter reading in a relaxed atomic, as no other data is published along with it.
 */
#include <container/vst/vst_meter_port.h>

#include <core/port_values.h>

namespace urx
{
    VSTMeterPort::VSTMeterPort(const port_t *meta, AEffect *effect, vst_host_callback_t master):
        VSTPort(meta, effect, master),
        value(meta->start)
    {
    }

    float VSTMeterPort::getValue()
    {
        return value.load(std::memory_order_relaxed);
    }

    void VSTMeterPort::setValue(float v)
    {
        // The held reading goes in beside the new one, so the result can depend on both.
        value.store(output_control_value(meta, value.load(std::memory_order_relaxed), v),
                    std::memory_order_relaxed);
    }
}
