/*
 * Gives the UI its own view of each port, so that it works on copies rather than on data the
 * processing side is changing. sync() fetches news from the paired port and tells whether there
 * was any, and resync() makes a port forget what it has shown. Writes go straight to the paired
 * port, which is not owned here. Port sets keep no copy and read through.
 */
#include <container/vst/vst_ui_ports.h>

#include <container/vst/vst_mesh_port.h>
#include <container/vst/vst_meter_port.h>
#include <container/vst/vst_parameter_port.h>
#include <container/vst/vst_path_port.h>
#include <container/vst/vst_port_group.h>
#include <dsp/dsp.h>

namespace urx
{
    VSTUIPort::VSTUIPort(const port_t *meta, VSTPort *port):
        IUIPort(meta),
        port(port)
    {
    }

    VSTUIPort::~VSTUIPort()
    {
    }

    bool VSTUIPort::sync()
    {
        return false;
    }

    void VSTUIPort::resync()
    {
    }

    // Parameter.

    VSTUIParameterPort::VSTUIParameterPort(const port_t *meta, VSTParameterPort *port):
        VSTUIPort(meta, port),
        value(meta->start),
        serial(port->get_serial() - 1)
    {
    }

    float VSTUIParameterPort::getValue()
    {
        return value;
    }

    void VSTUIParameterPort::setValue(float v)
    {
        value = v;
        // This doesn't raise the port's serial, so the UI's own change isn't reported back to it
        // by sync().
        port->writeValue(v);
    }

    bool VSTUIParameterPort::sync()
    {
        VSTParameterPort *p       = static_cast<VSTParameterPort *>(port);
        // The serial is read before the value. If a change lands in between, the older serial is
        // kept and the next sync() reports again, so no change is missed.
        const uint32_t    current = p->get_serial();
        if (current == serial)
            return false;
        serial = current;
        value  = p->getValue();
        return true;
    }

    void VSTUIParameterPort::resync()
    {
        // One less than the current serial is sure to differ, so the next sync() reports the value
        // even if it hasn't changed.
        serial = static_cast<VSTParameterPort *>(port)->get_serial() - 1;
    }

    // Meter.

    VSTUIMeterPort::VSTUIMeterPort(const port_t *meta, VSTMeterPort *port):
        VSTUIPort(meta, port),
        value(meta->start)
    {
    }

    float VSTUIMeterPort::getValue()
    {
        return value;
    }

    bool VSTUIMeterPort::sync()
    {
        VSTMeterPort *p       = static_cast<VSTMeterPort *>(port);
        const float   v       = (meta->flags & FLAG_PEAK) ? p->take_value() : p->getValue();
        const bool    changed = v != value;
        value                 = v;
        return changed;
    }

    void VSTUIMeterPort::resync()
    {
        // The next sync() then reports any reading other than the start value.
        value = meta->start;
    }

    // Port set.

    VSTUIPortGroup::VSTUIPortGroup(const port_t *meta, VSTPortGroup *port):
        VSTUIPort(meta, port)
    {
    }

    float VSTUIPortGroup::getValue()
    {
        return port->getValue();
    }

    void VSTUIPortGroup::setValue(float v)
    {
        port->setValue(v);
    }

    // Mesh.

    VSTUIMeshPort::VSTUIMeshPort(const port_t *meta, VSTMeshPort *port):
        VSTUIPort(meta, port),
        mesh(nullptr)
    {
    }

    VSTUIMeshPort::~VSTUIMeshPort()
    {
        mesh_t::destroy(mesh);
        mesh = nullptr;
    }

    bool VSTUIMeshPort::init()
    {
        // Sized by the same function as the processing side's mesh, so that its arrays can take
        // what sync() copies.
        mesh = vst_create_mesh(meta);
        return mesh != nullptr;
    }

    void *VSTUIMeshPort::getBuffer()
    {
        return mesh;
    }

    bool VSTUIMeshPort::sync()
    {
        mesh_t *src = port->getBuffer<mesh_t>();
        // Without new data the previous copy stays as it is.
        if ((src == nullptr) || (mesh == nullptr) || (!src->containsData()))
            return false;

        for (size_t i = 0; i < src->buffers; ++i)
            dsp::copy_saturated(mesh->arrays[i], src->arrays[i], src->items);
        mesh->data(src->buffers, src->items);
        // Only after the copy is the source marked as consumed; doing it earlier would let it be
        // refilled while it is still being read.
        src->cleanup();
        return true;
    }

    // Path.

    VSTUIPathPort::VSTUIPathPort(const port_t *meta, VSTPathPort *port):
        VSTUIPort(meta, port)
    {
    }

    void *VSTUIPathPort::getBuffer()
    {
        // Points at the UI's copy, which changes only in sync_ui(), not whenever the plug-in takes
        // a new path.
        return static_cast<VSTPathPort *>(port)->get_path()->ui_path;
    }

    void VSTUIPathPort::write(const void *data, size_t size)
    {
        static_cast<VSTPathPort *>(port)->get_path()->submit(static_cast<const char *>(data), size);
    }

    bool VSTUIPathPort::sync()
    {
        // Also false while the lock is held; the change is then picked up by a later call.
        return static_cast<VSTPathPort *>(port)->get_path()->sync_ui();
    }
}
