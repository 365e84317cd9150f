/*
 * Polls a meter port and reports a change against the last reading. Peak meters go through
 * syncValue(), which resets them to zero, so the next reading covers only the time since.
 */
#include <container/jack/jack_ui_meter_port.h>

namespace urx
{
    JACKUIMeterPort::JACKUIMeterPort(JACKMeterPort *port):
        JACKUIPort(port),
        value(port->getValue())
    {
    }

    float JACKUIMeterPort::getValue()
    {
        return value;
    }

    bool JACKUIMeterPort::sync()
    {
        const float    old   = value;
        JACKMeterPort *meter = static_cast<JACKMeterPort *>(port);
        value                = (meta->flags & FLAG_PEAK) ? meter->syncValue() : meter->getValue();
        return old != value;
    }
}
