/*
 * Sends a plug-in's mesh to the other side as LV2 atom properties. The plug-in fills the buffer
 * from getBuffer(); once it contains data, tx_pending() reports it and serialize() writes the two
 * counts and one float vector per dimension, then marks the mesh as sent so that it can be filled
 * again.
 */
#include <container/lv2/lv2_mesh_port.h>

#include <container/lv2/shared/lv2_forge.h>
#include <metadata/uri.h>

namespace urx
{
    namespace
    {
        constexpr size_t MESH_ALIGN = 16;
    }

    // With start 512 and step 2, the mesh has two arrays of 512 floats plus room for two URIDs.
    // Members are initialised in declaration order, so items and dimensions must be declared
    // before mesh.
    LV2MeshPort::LV2MeshPort(const port_t *meta, LV2Extensions *ext):
        LV2Port(meta, ext),
        items(size_t(meta->start)),
        dimensions(size_t(meta->step)),
        urid_items(ext->map_uri("%s/Mesh#items", URX_LV2_TYPES_URI)),
        urid_dimensions(ext->map_uri("%s/Mesh#dimensions", URX_LV2_TYPES_URI)),
        mesh(mesh_t::create(dimensions, items, MESH_ALIGN, dimensions * sizeof(LV2_URID))),
        urid_dimension(nullptr)
    {
        // The port stays usable without a mesh: it is never ready and getBuffer() gives null.
        if (mesh == nullptr)
            return;
        mesh->mesh_state.store(LV2_MESH_SENT, std::memory_order_relaxed);
        // The URIDs follow the pointer array, as create() lays out the extra bytes.
        urid_dimension = reinterpret_cast<LV2_URID *>(reinterpret_cast<uint8_t *>(mesh->arrays) + dimensions * sizeof(float *));
        for (size_t i = 0; i < dimensions; ++i)
            urid_dimension[i] = ext->map_uri("%s/Mesh#dimension%d", URX_LV2_TYPES_URI, int(i));
    }

    LV2MeshPort::~LV2MeshPort()
    {
        mesh_t::destroy(mesh);
        mesh           = nullptr;
        urid_dimension = nullptr;
    }

    void *LV2MeshPort::getBuffer()
    {
        return mesh;
    }

    bool LV2MeshPort::ready() const
    {
        return (mesh != nullptr) && (mesh->containsData());
    }

    bool LV2MeshPort::tx_pending()
    {
        return ready();
    }

    LV2_URID LV2MeshPort::get_type_urid()
    {
        return ext->urid_mesh;
    }

    bool LV2MeshPort::serialize()
    {
        // Nothing to write is not an error.
        if (mesh == nullptr)
            return true;

        // The counts come from the plug-in; never send more than was allocated.
        const size_t buffers = (mesh->buffers < dimensions) ? mesh->buffers : dimensions;
        const size_t count   = (mesh->items < items) ? mesh->items : items;

        LV2_Atom_Forge *forge = &ext->forge;
        // The chain stops at the first write that fails, usually for lack of room in the forge's
        // buffer.
        bool            ok    = (lv2_atom_forge_key(forge, urid_dimensions) != 0) &&
            (lv2_forge_ok(forge, lv2_atom_forge_int(forge, int32_t(buffers)))) &&
            (lv2_atom_forge_key(forge, urid_items) != 0) &&
            (lv2_forge_ok(forge, lv2_atom_forge_int(forge, int32_t(count))));
        for (size_t i = 0; (ok) && (i < buffers); ++i)
        {
            ok = (lv2_atom_forge_key(forge, urid_dimension[i]) != 0) &&
                (lv2_forge_ok(forge, lv2_atom_forge_vector(forge, sizeof(float), forge->Float, uint32_t(count), mesh->arrays[i])));
        }
        // Set even when a write failed, so that mesh is dropped and not retried. The release order
        // keeps the array reads above from moving past the handover.
        mesh->mesh_state.store(LV2_MESH_SENT, std::memory_order_release);
        return ok;
    }
}
