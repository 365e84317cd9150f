// GDK event codes and the framework's mouse codes.
#include <gtest/gtest.h>
#include <gdk/gdk.h>
#include <ui/graph/mouse_codes.h>
#include <ui/gtk2/gtk2_mouse_codes.h>

namespace urx
{
    namespace test
    {
        // The GDK bits of the table, as GDK defines them.
        static const size_t gdk_bits[] =
        {
            GDK_SHIFT_MASK, GDK_LOCK_MASK, GDK_CONTROL_MASK, GDK_MOD1_MASK, GDK_MOD2_MASK, GDK_MOD3_MASK,
            GDK_MOD4_MASK, GDK_MOD5_MASK, GDK_BUTTON1_MASK, GDK_BUTTON2_MASK, GDK_BUTTON3_MASK,
            GDK_BUTTON4_MASK, GDK_BUTTON5_MASK, GDK_SUPER_MASK, GDK_HYPER_MASK, GDK_META_MASK, GDK_RELEASE_MASK
        };

        TEST(Gtk2MouseCodes, StateFlags)
        {
            // The framework numbers its flags differently from GDK: the same pair is 0x101 there
            // and 0x21 here.
            EXPECT_EQ(0x21u, gtk2_decode_mcf(GDK_SHIFT_MASK | GDK_BUTTON1_MASK));
            // Bit 13 lies in the gap between GDK's button and super masks; a bit without a
            // counterpart is dropped, not passed through.
            EXPECT_EQ(0u, gtk2_decode_mcf(0x2000));
            EXPECT_EQ(size_t(MCF_ALT | MCF_RELEASE), gtk2_decode_mcf(GDK_MOD1_MASK | GDK_RELEASE_MASK));
            // Written as numbers to pin the values of GDK's super, hyper and meta masks.
            EXPECT_EQ(size_t(MCF_SUPER | MCF_HYPER | MCF_META),
                      gtk2_decode_mcf(0x4000000 | 0x8000000 | 0x10000000));
            EXPECT_EQ(size_t(GDK_CONTROL_MASK | GDK_BUTTON3_MASK), gtk2_encode_mcf(MCF_CONTROL | MCF_RIGHT));
            EXPECT_EQ(0u, gtk2_encode_mcf(0x20000));
        }

        TEST(Gtk2MouseCodes, StateRoundTripOfEveryCombination)
        {
            const size_t n = sizeof(gdk_bits) / sizeof(gdk_bits[0]);
            // 17 bits give 131072 combinations, few enough to try them all. Each bit of mask
            // selects one entry of gdk_bits.
            for (size_t mask = 0; mask < (size_t(1) << n); ++mask)
            {
                size_t s = 0;
                for (size_t i = 0; i < n; ++i)
                    if (mask & (size_t(1) << i))
                        s |= gdk_bits[i];
                // Equality in every case means that no bit is lost and no two share a flag. ASSERT
                // stops at the first failure instead of printing thousands.
                ASSERT_EQ(s, gtk2_encode_mcf(gtk2_decode_mcf(s))) << std::hex << s;
            }
        }

        TEST(Gtk2MouseCodes, Buttons)
        {
            // 0 and numbers above 5 all decode to MCB_NONE.
            const struct { size_t gdk; size_t mcb; } cases[] =
            {
                { 0, MCB_NONE }, { 1, MCB_LEFT }, { 2, MCB_MIDDLE }, { 3, MCB_RIGHT },
                { 4, MCB_BUTTON4 }, { 5, MCB_BUTTON5 }, { 6, MCB_NONE }, { 99, MCB_NONE }
            };
            for (const auto &c: cases)
                EXPECT_EQ(c.mcb, gtk2_decode_mcb(c.gdk)) << c.gdk;
            // Encoding maps 1 to 5 onto themselves and anything outside to 0, GDK's number for no
            // button.
            for (size_t code = 1; code <= 5; ++code)
                EXPECT_EQ(code, gtk2_encode_mcb(code));
            EXPECT_EQ(0u, gtk2_encode_mcb(0));
            EXPECT_EQ(0u, gtk2_encode_mcb(6));
        }

        TEST(Gtk2MouseCodes, ScrollDirections)
        {
            EXPECT_EQ(size_t(MCD_UP), gtk2_decode_mcd(GDK_SCROLL_UP));
            EXPECT_EQ(size_t(MCD_DOWN), gtk2_decode_mcd(GDK_SCROLL_DOWN));
            EXPECT_EQ(size_t(MCD_LEFT), gtk2_decode_mcd(GDK_SCROLL_LEFT));
            EXPECT_EQ(size_t(MCD_RIGHT), gtk2_decode_mcd(GDK_SCROLL_RIGHT));
            EXPECT_EQ(size_t(MCD_NONE), gtk2_decode_mcd(4));    // smooth scrolling of later GDKs

            EXPECT_EQ(size_t(GDK_SCROLL_UP), gtk2_encode_mcd(MCD_UP));
            EXPECT_EQ(size_t(GDK_SCROLL_DOWN), gtk2_encode_mcd(MCD_DOWN));
            EXPECT_EQ(size_t(GDK_SCROLL_LEFT), gtk2_encode_mcd(MCD_LEFT));
            EXPECT_EQ(size_t(GDK_SCROLL_RIGHT), gtk2_encode_mcd(MCD_RIGHT));
            EXPECT_EQ(gtk2_encode_mcd(MCD_UP), gtk2_encode_mcd(0));
            // An unknown direction falls back to 0, which is also the value of GDK_SCROLL_UP, so a
            // caller cannot tell the two apart by the result.
            EXPECT_EQ(0u, gtk2_encode_mcd(9));
        }
    }
}
