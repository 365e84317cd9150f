/*
 * Offers a submitted path to the plug-in: pre_process() reports whether one waits, getBuffer()
 * gives the path object.
 */
#include <container/jack/jack_path_port.h>

namespace urx
{
    JACKPathPort::JACKPathPort(const port_t *meta, JACKWrapper *wrapper):
        JACKPort(meta, wrapper)
    {
        path.init();
    }

    void *JACKPathPort::getBuffer()
    {
        return &path;
    }

    bool JACKPathPort::pre_process(size_t)
    {
        return path.pending();
    }
}
