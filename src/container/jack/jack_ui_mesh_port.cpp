/*
 * Copies a mesh that the plug-in filled into a second mesh, which sync() refreshes and getBuffer()
 * shows. With its own copy the editor can draw without holding on to the plug-in's mesh.
 */
#include <container/jack/jack_ui_mesh_port.h>

#include <dsp/dsp.h>

namespace urx
{
    JACKUIMeshPort::JACKUIMeshPort(JACKMeshPort *port):
        JACKUIPort(port),
        mesh(jack_create_mesh(port->metadata()))
    {
    }

    JACKUIMeshPort::~JACKUIMeshPort()
    {
        mesh_t::destroy(mesh);
        mesh = nullptr;
    }

    void *JACKUIMeshPort::getBuffer()
    {
        return mesh;
    }

    bool JACKUIMeshPort::sync()
    {
        mesh_t *m = static_cast<mesh_t *>(port->getBuffer());
        if ((mesh == nullptr) || (m == nullptr) || (!m->containsData()))
            return false;

        // Both were laid out from the same description; the counts the
        // plug-in wrote never exceed it.
        for (size_t i = 0; i < m->buffers; ++i)
            dsp::copy_saturated(mesh->arrays[i], m->arrays[i], m->items);
        mesh->data(m->buffers, m->items);

        // Comes after the copy, since the source arrays are read up to here.
        m->cleanup();
        return true;
    }
}
