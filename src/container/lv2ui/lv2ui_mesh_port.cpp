/*
 * Receives mesh data for drawing and keeps the latest message in one preallocated block. The
 * port's metadata fixes the largest item and dimension counts, and incoming counts are held to
 * them. deserialize() clears the valid flag, read_message() checks and copies, and getBuffer()
 * hands out the mesh only if the whole message was accepted. The properties must come in a fixed
 * order: dimensions, items, then one float vector per dimension.
 */
#include <container/lv2ui/lv2ui_mesh_port.h>

#include <container/lv2/shared/lv2_atom_reader.h>
#include <dsp/dsp.h>
#include <metadata/uri.h>

namespace urx
{
    namespace
    {
        constexpr size_t MESH_ALIGN = 16;

        // The Int value of a property with that key, when it lies in
        // 0 .. max: a count outside it would reach past the mesh block.
        bool count_of(const LV2_Atom_Forge *forge, const LV2_Atom_Property_Body *prop, LV2_URID key,
                      size_t max, size_t *count)
        {
            // The null test comes first because callers pass lv2_object_next() straight in, and
            // that returns null at the end of the object.
            if ((prop == nullptr) || (prop->key != key) || (prop->value.type != forge->Int) ||
                (!lv2_atom_value_valid(forge, &prop->value)))
                return false;
            const int32_t v = reinterpret_cast<const LV2_Atom_Int *>(&prop->value)->body;
            if ((v < 0) || (size_t(v) > max))
                return false;
            *count = size_t(v);
            return true;
        }
    }

    // The mesh is created from items and dimensions, so both must be declared before it in the
    // class: members are initialised in declaration order. The extra bytes requested leave room
    // for one URID per dimension.
    LV2UIMeshPort::LV2UIMeshPort(const port_t *meta, LV2Extensions *ext):
        LV2UIPort(meta, ext),
        items(size_t(meta->start)),
        dimensions(size_t(meta->step)),
        urid_items(ext->map_uri("%s/Mesh#items", URX_LV2_TYPES_URI)),
        urid_dimensions(ext->map_uri("%s/Mesh#dimensions", URX_LV2_TYPES_URI)),
        mesh(mesh_t::create(dimensions, items, MESH_ALIGN, dimensions * sizeof(LV2_URID))),
        urid_dimension(nullptr),
        valid(false)
    {
        // Without a mesh the port stays usable but empty: deserialize() returns early and
        // getBuffer() gives null.
        if (mesh == nullptr)
            return;
        mesh->mesh_state.store(0, std::memory_order_relaxed);
        // The URIDs follow the pointer array, as create() lays out the extra bytes.
        urid_dimension = reinterpret_cast<LV2_URID *>(reinterpret_cast<uint8_t *>(mesh->arrays) + dimensions * sizeof(float *));
        for (size_t i = 0; i < dimensions; ++i)
            urid_dimension[i] = ext->map_uri("%s/Mesh#dimension%d", URX_LV2_TYPES_URI, int(i));
    }

    LV2UIMeshPort::~LV2UIMeshPort()
    {
        // This releases the URIDs as well, since they live inside the mesh block; they must not be
        // freed on their own.
        mesh_t::destroy(mesh);
        mesh           = nullptr;
        urid_dimension = nullptr;
    }

    void *LV2UIMeshPort::getBuffer()
    {
        return (valid) ? mesh : nullptr;
    }

    LV2_URID LV2UIMeshPort::get_type_urid()
    {
        return ext->urid_mesh;
    }

    void LV2UIMeshPort::deserialize(const LV2_Atom *atom)
    {
        // Cleared before anything is read, so a refused message hides the previous mesh too.
        valid = false;
        if (mesh == nullptr)
            return;
        const LV2_Atom_Object *obj = lv2_atom_object(atom, ext->urid_object);
        if (obj != nullptr)
            valid = read_message(obj);
    }

    bool LV2UIMeshPort::read_message(const LV2_Atom_Object *obj)
    {
        const LV2_Atom_Forge *forge = &ext->forge;
        lv2_atom_cursor_t     c;
        lv2_object_begin(&c, obj);

        // Both counts are checked before either is stored, so a message with
        // a bad count leaves the mesh as it was.
        size_t buffers, count;
        if (!count_of(forge, lv2_object_next(&c), urid_dimensions, dimensions, &buffers))
            return false;
        if (!count_of(forge, lv2_object_next(&c), urid_items, items, &count))
            return false;
        // Later failures can leave new counts beside partly replaced arrays; the false result
        // keeps getBuffer() from showing that mix.
        mesh->buffers = buffers;
        mesh->items   = count;

        for (size_t i = 0; i < buffers; ++i)
        {
            // Index i stays below dimensions, which bounds both the URID list and the arrays.
            const LV2_Atom_Property_Body *prop = lv2_object_next(&c);
            if ((prop == nullptr) || (prop->key != urid_dimension[i]) || (prop->value.type != forge->Vector) ||
                (!lv2_atom_value_valid(forge, &prop->value)))
                return false;
            const LV2_Atom_Vector *vec   = reinterpret_cast<const LV2_Atom_Vector *>(&prop->value);
            // The validity check above guarantees at least the 8-byte vector header, so this can't
            // wrap. For 3 items the atom's size must be 20: 8 for the header and 12 for the
            // floats.
            const size_t           bytes = vec->atom.size - sizeof(LV2_Atom_Vector_Body);
            if ((vec->body.child_type != forge->Float) || (bytes != count * sizeof(float)))
                return false;
            dsp::copy_saturated(mesh->arrays[i], reinterpret_cast<const float *>(vec + 1), count);
        }
        return true;
    }
}
