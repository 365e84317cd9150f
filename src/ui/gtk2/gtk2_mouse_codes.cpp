/*
 * Translates mouse and modifier state, button numbers and scroll directions between GDK and the
 * framework's codes, in both directions. The state functions share one table of bit pairs, while
 * buttons are checked against a range and scroll directions go through switches. The functions
 * keep no state, and values without a counterpart fall back to a fixed result.
 */
#include <ui/gtk2/gtk2_mouse_codes.h>

#include <gdk/gdk.h>
#include <ui/graph/mouse_codes.h>

namespace urx
{
    namespace
    {
        struct state_bit_t
        {
                size_t gdk;
                size_t mcf;
        };

        // Both state functions walk this table, so a new row extends decoding and encoding
        // together.
        const state_bit_t state_bits[] = {
            { GDK_SHIFT_MASK, MCF_SHIFT },
            { GDK_LOCK_MASK, MCF_LOCK },
            { GDK_CONTROL_MASK, MCF_CONTROL },
            { GDK_MOD1_MASK, MCF_ALT },
            { GDK_MOD2_MASK, MCF_MOD2 },
            { GDK_MOD3_MASK, MCF_MOD3 },
            { GDK_MOD4_MASK, MCF_MOD4 },
            { GDK_MOD5_MASK, MCF_MOD5 },
            { GDK_BUTTON1_MASK, MCF_LEFT },
            { GDK_BUTTON2_MASK, MCF_MIDDLE },
            { GDK_BUTTON3_MASK, MCF_RIGHT },
            { GDK_BUTTON4_MASK, MCF_BUTTON4 },
            { GDK_BUTTON5_MASK, MCF_BUTTON5 },
            { GDK_SUPER_MASK, MCF_SUPER },
            { GDK_HYPER_MASK, MCF_HYPER },
            { GDK_META_MASK, MCF_META },
            { GDK_RELEASE_MASK, MCF_RELEASE }
        };
    }

    // Bits combine freely: shift with button 1 held gives MCF_SHIFT and MCF_LEFT together. Bits
    // without a row are dropped.
    size_t gtk2_decode_mcf(size_t state)
    {
        size_t flags = 0;
        for (const state_bit_t &b : state_bits)
            if (state & b.gdk)
                flags |= b.mcf;
        return flags;
    }

    size_t gtk2_encode_mcf(size_t flags)
    {
        size_t state = 0;
        for (const state_bit_t &b : state_bits)
            if (flags & b.mcf)
                state |= b.gdk;
        return state;
    }

    size_t gtk2_decode_mcb(size_t button)
    {
        // GDK numbers the five buttons as the framework does.
        return ((button >= 1) && (button <= 5)) ? button : size_t(MCB_NONE);
    }

    size_t gtk2_encode_mcb(size_t code)
    {
        // Zero means no button, as GDK counts from 1. The test needs the codes from MCB_LEFT to
        // MCB_BUTTON5 to be consecutive.
        return ((code >= MCB_LEFT) && (code <= MCB_BUTTON5)) ? code : 0;
    }

    size_t gtk2_decode_mcd(size_t direction)
    {
        switch (direction)
        {
            case GDK_SCROLL_UP: return MCD_UP;
            case GDK_SCROLL_DOWN: return MCD_DOWN;
            case GDK_SCROLL_LEFT: return MCD_LEFT;
            case GDK_SCROLL_RIGHT: return MCD_RIGHT;
            default: return MCD_NONE;
        }
    }

    size_t gtk2_encode_mcd(size_t code)
    {
        switch (code)
        {
            case MCD_UP: return GDK_SCROLL_UP;
            case MCD_DOWN: return GDK_SCROLL_DOWN;
            case MCD_LEFT: return GDK_SCROLL_LEFT;
            case MCD_RIGHT: return GDK_SCROLL_RIGHT;
            // GDK 2 has no value for an absent direction, so MCD_NONE encodes as up and does not
            // survive a round trip.
            default: return GDK_SCROLL_UP;
        }
    }
}
