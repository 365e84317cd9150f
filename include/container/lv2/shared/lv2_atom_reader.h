#ifndef URX_CONTAINER_LV2_SHARED_LV2_ATOM_READER_H_
#define URX_CONTAINER_LV2_SHARED_LV2_ATOM_READER_H_

#include <stddef.h>
#include <stdint.h>

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>

// Bounds-checked reading of atoms that arrive from the host. Every event
// handed out lies whole inside its sequence, every property whole inside its
// object; the walk ends at the first piece that would reach past its
// container, since nothing after it can be located. All functions run on
// any thread and read only the bytes the container's size covers.

namespace urx
{
    // Position inside the body of a sequence or an object.
    struct lv2_atom_cursor_t
    {
            const uint8_t *body;
            size_t         size;   // bytes of the body
            size_t         offset; // of the next piece
    };

    // Starts the walk of a sequence; it yields nothing unless the atom has
    // type `sequence_type` and room for the sequence header.
    void lv2_sequence_begin(lv2_atom_cursor_t *c, const LV2_Atom_Sequence *seq,
                            LV2_URID sequence_type);
    // The next event, null at the end.
    const LV2_Atom_Event *lv2_sequence_next(lv2_atom_cursor_t *c);

    // The atom as an object of type `object_type` with room for the object
    // header, else null.
    const LV2_Atom_Object *lv2_atom_object(const LV2_Atom *atom, LV2_URID object_type);

    // Starts the walk of an object's properties.
    void lv2_object_begin(lv2_atom_cursor_t *c, const LV2_Atom_Object *obj);
    // The next property, null at the end.
    const LV2_Atom_Property_Body *lv2_object_next(lv2_atom_cursor_t *c);

    // True when a value atom has the size its type needs: Float, Int and URID
    // 4 bytes; a Path non-empty with a NUL inside; a Vector of 4-byte
    // children with its 8-byte body header. Other types pass.
    bool lv2_atom_value_valid(const LV2_Atom_Forge *forge, const LV2_Atom *value);

    // The URIDs that a patch:Set names its port and value by.
    struct lv2_patch_keys_t
    {
            LV2_URID property; // patch:property
            LV2_URID value;    // patch:value
            LV2_URID urid;     // atom:URID, the type of the property
    };

    // One assignment of a patch:Set: the port's URID and its value.
    struct lv2_patch_pair_t
    {
            LV2_URID        port;
            const LV2_Atom *value;
    };

    // The next complete assignment from the properties of a patch:Set
    // (walked with lv2_object_begin); values of the wrong size are passed
    // over. False at the end.
    bool lv2_patch_set_next(lv2_atom_cursor_t *c, const LV2_Atom_Forge *forge, const lv2_patch_keys_t &keys,
                            lv2_patch_pair_t *pair);
}

#endif // URX_CONTAINER_LV2_SHARED_LV2_ATOM_READER_H_
