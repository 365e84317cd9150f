#include <container/jack/jack_port_group.h>

#include <metadata/port_set.h>

namespace urx
{
    JACKPortGroup::JACKPortGroup(const port_t *meta, JACKWrapper *wrapper):
        JACKPort(meta, wrapper),
        value(meta->start),
        row_count(port_set_rows(meta))
    {
    }

    float JACKPortGroup::getValue()
    {
        return value.load(std::memory_order_acquire);
    }

    void JACKPortGroup::setValue(float v)
    {
        // Checked before the conversion, which is undefined outside the
        // integer range (and for NaN).
        if (!((v > -1.0f) && (v < float(row_count))))
            return;
        const size_t row = size_t(v);
        value.store(float(row), std::memory_order_release);
    }
}
