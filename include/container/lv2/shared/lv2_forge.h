#ifndef URX_CONTAINER_LV2_SHARED_LV2_FORGE_H_
#define URX_CONTAINER_LV2_SHARED_LV2_FORGE_H_

#include <stddef.h>
#include <stdint.h>

#include <lv2/atom/forge.h>

// Writing whole pieces into a host's buffer. The forge skips a write that
// does not fit but carries on with smaller ones, which would leave a piece
// cut in the middle; a writer therefore marks the forge before each piece and
// rewinds to the mark when any part of the piece failed, so the host only
// ever reads complete events and properties. All functions run on the thread
// that owns the forge.

namespace urx
{
    // Deepest frame nesting a mark restores; writers nest at most a sequence,
    // an object and one inner atom.
    constexpr size_t LV2_FORGE_MARK_DEPTH = 4;

    struct lv2_forge_mark_t
    {
            uint32_t              offset;
            LV2_Atom_Forge_Frame *stack;
            size_t                depth;
            uint32_t              sizes[LV2_FORGE_MARK_DEPTH]; // of the open frames, innermost first
    };

    void lv2_forge_mark(LV2_Atom_Forge *forge, lv2_forge_mark_t *mark);
    // Takes back everything written since the mark, in the buffer and in
    // the sizes of the frames that were open then.
    void lv2_forge_rewind(LV2_Atom_Forge *forge, const lv2_forge_mark_t *mark);

    // True when a piece that ended with ref was written whole: the ref is
    // valid and the padding after it fitted too.
    inline bool lv2_forge_ok(const LV2_Atom_Forge *forge, LV2_Atom_Forge_Ref ref)
    {
        return (ref != 0) && ((forge->offset & 7) == 0);
    }

    // Points the forge at a host's output sequence, whose atom size holds the
    // capacity in bytes, and opens the sequence (frame times). False, with
    // nothing written, when the capacity cannot hold the sequence header.
    bool lv2_forge_begin_sequence(LV2_Atom_Forge *forge, LV2_Atom_Forge_Frame *frame, LV2_Atom_Sequence *seq);
}

#endif // URX_CONTAINER_LV2_SHARED_LV2_FORGE_H_
