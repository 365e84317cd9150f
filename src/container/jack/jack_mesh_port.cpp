/*
 * Owns the mesh behind a mesh port: init() sizes and allocates it from the port description,
 * getBuffer() lends it out, destroy() frees it.
 */
#include <container/jack/jack_mesh_port.h>

#include <math.h>

namespace urx
{
    namespace
    {
        constexpr size_t MESH_ALIGN = 64;
        // Beyond this a description's size is not a count of floats.
        constexpr float MESH_SIZE_MAX = 16777216.0f;

        bool mesh_size(float v, size_t *n)
        {
            // Written as a negated range test because comparisons with NaN are false, so NaN is
            // rejected before the cast.
            if (!((v >= 0.0f) && (v <= MESH_SIZE_MAX)))
                return false;
            *n = size_t(v);
            return true;
        }
    }

    mesh_t *jack_create_mesh(const port_t *meta)
    {
        size_t items, buffers;
        // A start of 512 and a step of 2 give two buffers of 512 items.
        if ((!mesh_size(meta->start, &items)) || (!mesh_size(meta->step, &buffers)))
            return nullptr;
        return mesh_t::create(buffers, items, MESH_ALIGN);
    }

    JACKMeshPort::JACKMeshPort(const port_t *meta, JACKWrapper *wrapper):
        JACKPort(meta, wrapper),
        mesh(nullptr)
    {
    }

    JACKMeshPort::~JACKMeshPort()
    {
        destroy();
    }

    status_t JACKMeshPort::init()
    {
        mesh = jack_create_mesh(meta);
        return (mesh != nullptr) ? STATUS_OK : STATUS_NO_MEM;
    }

    void JACKMeshPort::destroy()
    {
        mesh_t::destroy(mesh);
        // Keeps the destructor from freeing the same mesh again.
        mesh = nullptr;
    }

    void *JACKMeshPort::getBuffer()
    {
        return mesh;
    }
}
