/*
 * Helpers for writing atoms with the LV2 forge: undoing a partly written message and starting a
 * sequence in a port buffer. A mark holds the write offset, the open frames and their atom sizes;
 * rewinding needs all three, as each forge write also grows every enclosing atom.
 */
#include <container/lv2/shared/lv2_forge.h>

namespace urx
{
    void lv2_forge_mark(LV2_Atom_Forge *forge, lv2_forge_mark_t *mark)
    {
        mark->offset = forge->offset;
        mark->stack  = forge->stack;
        mark->depth  = 0;
        for (LV2_Atom_Forge_Frame *f = forge->stack; (f != nullptr) && (mark->depth < LV2_FORGE_MARK_DEPTH); f = f->parent)
            mark->sizes[mark->depth++] = lv2_atom_forge_deref(forge, f->ref)->size;
    }

    // The mark must come from the same buffer, and the frames open at that time must still exist.
    // If 24 bytes were written since, each enclosing size goes back down by 24.
    void lv2_forge_rewind(LV2_Atom_Forge *forge, const lv2_forge_mark_t *mark)
    {
        forge->offset = mark->offset;
        forge->stack  = mark->stack;
        size_t i      = 0;
        for (LV2_Atom_Forge_Frame *f = mark->stack; (f != nullptr) && (i < mark->depth); f = f->parent)
            lv2_atom_forge_deref(forge, f->ref)->size = mark->sizes[i++];
    }

    bool lv2_forge_begin_sequence(LV2_Atom_Forge *forge, LV2_Atom_Forge_Frame *frame, LV2_Atom_Sequence *seq)
    {
        // On entry the atom's size field holds the room in the buffer. It has to be read now,
        // because the sequence head overwrites it.
        const uint32_t capacity = seq->atom.size;
        if (capacity < sizeof(LV2_Atom_Sequence))
            return false;
        lv2_atom_forge_set_buffer(forge, reinterpret_cast<uint8_t *>(seq), capacity);
        return lv2_atom_forge_sequence_head(forge, frame, 0) != 0;
    }
}
