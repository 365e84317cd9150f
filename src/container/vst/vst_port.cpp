/*
 * Supplies the defaults for ports without a host parameter or stored state: writes are ignored, a
 * serial size of 0 marks them as not stored, and both conversions fail.
 */
#include <container/vst/vst_port.h>

namespace urx
{
    VSTPort::VSTPort(const port_t *meta, AEffect *effect, vst_host_callback_t master):
        IPort(meta),
        effect(effect),
        master(master),
        param_index(-1)
    {
    }

    VSTPort::~VSTPort()
    {
    }

    void VSTPort::writeValue(float)
    {
    }

    size_t VSTPort::serial_size()
    {
        return 0;
    }

    ssize_t VSTPort::serialize(void *, size_t)
    {
        return -1;
    }

    ssize_t VSTPort::deserialize(const void *, size_t)
    {
        return -1;
    }
}
