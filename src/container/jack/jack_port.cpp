/*
 * Common base of the processing-side JACK ports, with an init() that succeeds and a destroy() that
 * does nothing.
 */
#include <container/jack/jack_port.h>

namespace urx
{
    JACKPort::JACKPort(const port_t *meta, JACKWrapper *wrapper):
        IPort(meta),
        wrapper(wrapper)
    {
    }

    JACKPort::~JACKPort()
    {
        wrapper = nullptr;
    }

    status_t JACKPort::init()
    {
        return STATUS_OK;
    }

    void JACKPort::destroy()
    {
    }
}
