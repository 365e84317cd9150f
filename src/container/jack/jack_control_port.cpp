/*
 * Moves a control value into the processing cycle through two atomics: updateValue fills pending
 * and pre_process takes it over into value, so getValue changes only in pre_process.
 */
#include <container/jack/jack_control_port.h>

#include <core/port_values.h>

namespace urx
{
    JACKControlPort::JACKControlPort(const port_t *meta, JACKWrapper *wrapper):
        JACKPort(meta, wrapper),
        pending(meta->start),
        value(meta->start)
    {
    }

    float JACKControlPort::getValue()
    {
        return value.load(std::memory_order_acquire);
    }

    bool JACKControlPort::pre_process(size_t)
    {
        // Loaded once, so the value compared is the one stored even if updateValue runs meanwhile.
        const float p = pending.load(std::memory_order_acquire);
        // A NaN never equals itself: it reports a change every cycle.
        if (!input_control_changed(p, value.load(std::memory_order_relaxed)))
            return false;
        value.store(p, std::memory_order_release);
        return true;
    }

    void JACKControlPort::updateValue(float v)
    {
        pending.store(input_control_value(meta, v), std::memory_order_release);
    }
}
