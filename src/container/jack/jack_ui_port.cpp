/*
 * Base of the editor-side ports: points at its processing port and by default reports no change.
 */
#include <container/jack/jack_ui_port.h>

namespace urx
{
    JACKUIPort::JACKUIPort(JACKPort *port):
        IUIPort(port->metadata()),
        port(port)
    {
    }

    JACKUIPort::~JACKUIPort()
    {
        port = nullptr;
    }

    bool JACKUIPort::sync()
    {
        return false;
    }

    void JACKUIPort::resync()
    {
    }
}
