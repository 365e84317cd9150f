/*
 * Gives a port the mesh buffer it hands to its users: init() allocates it from the port's
 * metadata, and the destructor frees it.
 */
#include <container/vst/vst_mesh_port.h>

namespace urx
{
    mesh_t *vst_create_mesh(const port_t *meta)
    {
        // Dimensions outside what a size can hold describe no mesh.
        if (!(meta->step >= 0.0f) || !(meta->start >= 0.0f) ||
            !(meta->step < 65536.0f) || !(meta->start < 16777216.0f))
            return nullptr;
        // NaN fails the negated comparisons above too, so both casts are defined; a step of 2.9
        // gives 2.
        return mesh_t::create(size_t(meta->step), size_t(meta->start), 64);
    }

    VSTMeshPort::VSTMeshPort(const port_t *meta, AEffect *effect, vst_host_callback_t master):
        VSTPort(meta, effect, master),
        mesh(nullptr)
    {
    }

    VSTMeshPort::~VSTMeshPort()
    {
        mesh_t::destroy(mesh);
        mesh = nullptr;
    }

    bool VSTMeshPort::init()
    {
        mesh = vst_create_mesh(meta);
        return mesh != nullptr;
    }

    void *VSTMeshPort::getBuffer()
    {
        return mesh;
    }
}
