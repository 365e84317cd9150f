/*
 * Walks LV2 atom sequences and objects in place, without copying or allocating. A begin function
 * points a cursor at a body, and the matching next function returns one event or property per
 * call. Both next functions rest on take(), which checks each announced size against the bytes
 * left. lv2_atom_object() has to accept an atom before lv2_object_begin() gets it, and
 * lv2_atom_value_valid() adds what take() can't see: whether a value's size suits its type.
 * Returned pointers lead into the walked atom and hold only as long as its memory does.
 */
#include <container/lv2/shared/lv2_atom_reader.h>

#include <string.h>

namespace urx
{
    namespace
    {
        // Atoms inside a container start on 8-byte boundaries.
        inline size_t pad8(size_t n)
        {
            // Adding 7 and clearing the low three bits rounds up: 20 becomes 24, while 24 stays
            // 24.
            return (n + 7) & ~size_t(7);
        }

        // The piece at the cursor when `header` bytes of it and then the
        // `size` bytes its header announces fit into the body; the cursor then
        // moves past it. Otherwise the walk ends.
        const uint8_t *take(lv2_atom_cursor_t *c, size_t header, size_t size_field_offset)
        {
            // The first test keeps the subtraction from wrapping, since padding can leave the
            // offset past the size.
            if ((c->offset > c->size) || (c->size - c->offset < header))
            {
                c->offset = c->size;
                return nullptr;
            }
            const uint8_t *piece = c->body + c->offset;
            uint32_t       size;
            memcpy(&size, piece + size_field_offset, sizeof(size));
            // In a 40-byte body at offset 8 with a 16-byte header, 16 bytes remain: a size of 16
            // passes, 17 ends the walk. Line by line subtraction can't wrap here, because the
            // header is known to fit.
            if (size > c->size - c->offset - header)
            {
                c->offset = c->size;
                return nullptr;
            }
            // Padding past the body's end is allowed: the next take() ends.
            c->offset += pad8(header + size);
            return piece;
        }
    }

    void lv2_sequence_begin(lv2_atom_cursor_t *c, const LV2_Atom_Sequence *seq, LV2_URID sequence_type)
    {
        c->body   = nullptr;
        c->size   = 0;
        c->offset = 0;
        // A refused sequence leaves an empty cursor, so the first lv2_sequence_next() returns null
        // and callers need no separate check.
        if ((seq == nullptr) || (seq->atom.type != sequence_type) || (seq->atom.size < sizeof(LV2_Atom_Sequence_Body)))
            return;
        c->body   = reinterpret_cast<const uint8_t *>(&seq->body);
        c->size   = seq->atom.size;
        c->offset = sizeof(LV2_Atom_Sequence_Body);
    }

    const LV2_Atom_Event *lv2_sequence_next(lv2_atom_cursor_t *c)
    {
        const uint8_t *piece = take(c, sizeof(LV2_Atom_Event), offsetof(LV2_Atom_Event, body.size));
        return reinterpret_cast<const LV2_Atom_Event *>(piece);
    }

    const LV2_Atom_Object *lv2_atom_object(const LV2_Atom *atom, LV2_URID object_type)
    {
        if ((atom == nullptr) || (atom->type != object_type) || (atom->size < sizeof(LV2_Atom_Object_Body)))
            return nullptr;
        return reinterpret_cast<const LV2_Atom_Object *>(atom);
    }

    void lv2_object_begin(lv2_atom_cursor_t *c, const LV2_Atom_Object *obj)
    {
        c->body   = reinterpret_cast<const uint8_t *>(&obj->body);
        c->size   = obj->atom.size;
        c->offset = sizeof(LV2_Atom_Object_Body);
    }

    const LV2_Atom_Property_Body *lv2_object_next(lv2_atom_cursor_t *c)
    {
        const uint8_t *piece = take(c, sizeof(LV2_Atom_Property_Body), offsetof(LV2_Atom_Property_Body, value.size));
        return reinterpret_cast<const LV2_Atom_Property_Body *>(piece);
    }

    bool lv2_atom_value_valid(const LV2_Atom_Forge *forge, const LV2_Atom *value)
    {
        const uint32_t type = value->type;
        const uint32_t size = value->size;
        if ((type == forge->Float) || (type == forge->Int) || (type == forge->URID))
            return size == 4;
        // The NUL must lie within the value's own size, or a reader using the text as a C string
        // would run past it.
        if (type == forge->Path)
            return (size > 0) && (memchr(value + 1, '\0', size) != nullptr);
        if (type == forge->Vector)
        {
            if (size < sizeof(LV2_Atom_Vector_Body))
                return false;
            const LV2_Atom_Vector_Body *body = reinterpret_cast<const LV2_Atom_Vector_Body *>(value + 1);
            return body->child_size == 4;
        }
        // Other types pass unchecked, so a caller has to test the type before it reads the body.
        return true;
    }

    // Returns one pair per call and leaves the cursor behind it, so repeated calls yield further
    // pairs. The two properties may come in either order; when one repeats before the pair is
    // complete, the later one counts. Nothing carries over from one call to the next.
    bool lv2_patch_set_next(lv2_atom_cursor_t *c, const LV2_Atom_Forge *forge, const lv2_patch_keys_t &keys,
                            lv2_patch_pair_t *pair)
    {
        const LV2_Atom *property = nullptr;
        const LV2_Atom *value    = nullptr;
        for (const LV2_Atom_Property_Body *prop = lv2_object_next(c); prop != nullptr; prop = lv2_object_next(c))
        {
            if (!lv2_atom_value_valid(forge, &prop->value))
                continue;
            if ((prop->key == keys.property) && (prop->value.type == keys.urid))
                property = &prop->value;
            else if (prop->key == keys.value)
                value = &prop->value;
            if ((property != nullptr) && (value != nullptr))
            {
                pair->port  = reinterpret_cast<const LV2_Atom_URID *>(property)->body;
                pair->value = value;
                return true;
            }
        }
        return false;
    }
}
