// Range hints for the port kinds the variants do not use; the variants'
// own hints are checked against the built library and the real hosts.

#include <gtest/gtest.h>

#include <container/ladspa/ladspa_range_hint.h>
#include <metadata/units.h>

namespace urx
{
    namespace
    {
        // The null entry ends the list. The number of items sets an enum's upper bound: three
        // items from 1 give 1..3, four items from 0 give 0..3.
        const char * const three[] = { "a", "b", "c", nullptr };
        const char * const four[]  = { "a", "b", "c", "d", nullptr };

        constexpr int LU = FLAG_LOWER | FLAG_UPPER;

        // The expected hint is the whole descriptor word, so a stray extra bit fails as surely as
        // a missing one.
        struct hint_case_t
        {
            const char         *what;
            port_t              port;
            int                 hint;
            float               lower;
            float               upper;
        };

        // Builds a port from the fields the cases vary; id, name and step stay fixed. Items matter
        // for the enum cases alone.
        port_t make(int unit, int role, int flags, float min, float max, float start, const char * const *items = nullptr)
        {
            return port_t { "p", "P", unit, role, flags, min, max, start, 0.0f, items, nullptr };
        }
    }

    // Compares each descriptor word and both bounds exactly. The low bits hold the bounds, switch,
    // logarithmic and integer hints; the default is a code in the bits of mask 0x3C0.
    TEST(LADSPARangeHint, BoundsScaleAndDefault)
    {
        // For example 0x2D3 is 0x2C0 (default 440) with 0x10 (logarithmic) and 0x3 (both bounds),
        // and 0x163 is 0x140 (default maximum) with 0x20 (integer) and 0x3. With a single bound
        // the default goes to that bound: 7 above a lower bound of 5 gives 0x041. An enum default
        // between its ends has no exact code here, so 2 in 1..3 becomes the minimum.
        const hint_case_t cases[] =
        {
            { "samples: bounds only",           make(UNIT_SAMPLES, ROLE_CONTROL, LU, 0, 1000, 48),             0x083, 0, 1000 },
            { "440 is a fixed default",         make(UNIT_HZ, ROLE_CONTROL, LU | FLAG_LOG, 20, 20000, 440),    0x2D3, 20, 20000 },
            { "100 is a fixed default",         make(UNIT_PERCENT, ROLE_CONTROL, LU, 0, 200, 100),             0x283, 0, 200 },
            { "linear middle",                  make(UNIT_PERCENT, ROLE_CONTROL, LU, 0, 10, 5),                0x0C3, 0, 10 },
            { "linear high",                    make(UNIT_PERCENT, ROLE_CONTROL, LU, 0, 10, 8),                0x103, 0, 10 },
            { "at the minimum",                 make(UNIT_S, ROLE_CONTROL, LU, 2, 8, 2),                       0x043, 2, 8 },
            { "below the minimum",              make(UNIT_S, ROLE_CONTROL, LU, 2, 8, -3),                      0x043, 2, 8 },
            { "at the maximum",                 make(UNIT_S, ROLE_CONTROL, LU, 2, 8, 8),                       0x143, 2, 8 },
            { "lower bound only",               make(UNIT_S, ROLE_CONTROL, FLAG_LOWER, 5, 0, 7),               0x041, 5, 0 },
            { "upper bound only",               make(UNIT_S, ROLE_CONTROL, FLAG_UPPER, 0, 5, 3),               0x142, 0, 5 },
            { "no bounds, no default",          make(UNIT_S, ROLE_CONTROL, 0, 0, 0, 7),                        0x000, 0, 0 },
            { "enum at its maximum",           make(UNIT_ENUM, ROLE_CONTROL, FLAG_LOWER, 1, 0, 3, three),     0x163, 1, 3 },
            { "enum falls back to the minimum", make(UNIT_ENUM, ROLE_CONTROL, FLAG_LOWER, 1, 0, 2, three),     0x063, 1, 3 },
            { "enum without a default",         make(UNIT_ENUM, ROLE_CONTROL, 0, 0, 0, 2, four),               0x023, 0, 3 },
            { "switch on",                      make(UNIT_BOOL, ROLE_CONTROL, 0, 0, 0, 0.7f),                  0x245, 0, 1 },
            { "switch off",                     make(UNIT_BOOL, ROLE_CONTROL, 0, 0, 0, -1),                    0x205, 0, 1 },
            { "audio has bounds, no default",   make(UNIT_NONE, ROLE_AUDIO, LU, -1, 1, 0),                     0x003, -1, 1 },
        };

        for (const hint_case_t &c : cases)
        {
            const LADSPA_PortRangeHint h = ladspa_range_hint(&c.port);
            EXPECT_EQ(int(h.HintDescriptor), c.hint) << c.what;
            // The bounds are compared even where the hint does not announce them, as for a switch,
            // which reports an upper bound of 1 without the bounded-above bit.
            EXPECT_EQ(h.LowerBound, c.lower) << c.what;
            EXPECT_EQ(h.UpperBound, c.upper) << c.what;
        }
    }
}
