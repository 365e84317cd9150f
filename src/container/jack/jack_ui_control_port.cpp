/*
 * Editor-side copy of a control value: a change is kept here for getValue() and passed on to the
 * processing port at once.
 */
#include <container/jack/jack_ui_control_port.h>

#include <string.h>
#include <metadata/port_list.h>

namespace urx
{
    JACKUIControlPort::JACKUIControlPort(JACKControlPort *port):
        JACKUIPort(port),
        value(port->getValue())
    {
    }

    float JACKUIControlPort::getValue()
    {
        return value;
    }

    void JACKUIControlPort::setValue(float v)
    {
        value = limit_value(meta, v);
        static_cast<JACKControlPort *>(port)->updateValue(value);
    }

    void JACKUIControlPort::write(const void *data, size_t size)
    {
        // Only a block of exactly one float is taken; null data or another size leaves both values
        // as they were.
        if ((data == nullptr) || (size != sizeof(float)))
            return;
        memcpy(&value, data, sizeof(float));
        static_cast<JACKControlPort *>(port)->updateValue(value);
    }
}
