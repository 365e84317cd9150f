/*
 * Port base without storage of its own: reading gives the metadata's start value, or NAN without
 * metadata, and writes are dropped.
 */
#include <core/port.h>

#include <math.h>

namespace urx
{
    IPort::IPort(const port_t *meta):
        meta(meta)
    {
    }

    IPort::~IPort()
    {
    }

    float IPort::getValue()
    {
        return (meta != nullptr) ? meta->start : NAN;
    }

    void IPort::setValue(float)
    {
    }

    void *IPort::getBuffer()
    {
        return nullptr;
    }

    bool IPort::pre_process(size_t)
    {
        return false;
    }

    void IPort::post_process(size_t)
    {
    }
}
