#include <container/jack/jack_meter_port.h>

#include <core/port_values.h>

namespace urx
{
    JACKMeterPort::JACKMeterPort(const port_t *meta, JACKWrapper *wrapper):
        JACKPort(meta, wrapper),
        value(meta->start)
    {
    }

    float JACKMeterPort::getValue()
    {
        return value.load(std::memory_order_acquire);
    }

    void JACKMeterPort::setValue(float v)
    {
        // The editor side may take a peak at any moment: the rule applies to
        // whatever value is there when the new one goes in.
        float cur = value.load(std::memory_order_relaxed);
        for (;;)
        {
            const float next = output_control_value(meta, cur, v);
            if (next == cur)
                return;
            if (value.compare_exchange_weak(cur, next, std::memory_order_release, std::memory_order_relaxed))
                return;
        }
    }

    float JACKMeterPort::syncValue()
    {
        return value.exchange(0.0f, std::memory_order_acq_rel);
    }
}
