/*
 * Drives the LADSPA port objects through host cycles and checks what reaches each side. An input
 * port picks up the host's float in pre_process, clamps it and reports whether the clamped value
 * changed. An output port collects setValue calls and stores the result in the host's float in
 * post_process. Each test plays both host and plug-in, so the steps inside it depend on the state
 * the earlier ones left. The shared port_t records at the top choose bounds, defaults and flags
 * that make wrong results distinguishable.
 */
#include <math.h>
#include <string.h>

#include <gtest/gtest.h>

#include <container/ladspa/ladspa_ports.h>
#include <metadata/port.h>
#include <metadata/units.h>
#include <support/output_rule_check.h>

namespace urx
{
    namespace
    {
        // The default 3 differs from both bounds and from 0, so an untouched default cannot be
        // confused with a clamped or zeroed value.
        const port_t knob   = { "k", "Knob", UNIT_DB, ROLE_CONTROL, FLAG_LOWER | FLAG_UPPER, -24.0f, 12.0f, 3.0f, 0.0f, nullptr, nullptr };
        const port_t meter  = { "m", "Meter", UNIT_GAIN_AMP, ROLE_METER, FLAG_OUTPUT | FLAG_LOWER | FLAG_UPPER, 0.0f, 4.0f, 0.5f, 0.0f, nullptr, nullptr };
        // The negative lower bound lets a negative peak such as -0.75 survive the clamp with its
        // sign.
        const port_t peak   = { "p", "Peak", UNIT_GAIN_AMP, ROLE_METER, FLAG_OUTPUT | FLAG_LOWER | FLAG_UPPER | FLAG_PEAK, -4.0f, 4.0f, 0.0f, 0.0f, nullptr, nullptr };
        // Differs from peak in its lower bound: after clamping to 0..4 no value is negative, so
        // magnitude and value are the same.
        const port_t peak_from_zero = { "z", "Level", UNIT_GAIN_AMP, ROLE_METER, FLAG_OUTPUT | FLAG_LOWER | FLAG_UPPER | FLAG_PEAK, 0.0f, 4.0f, 0.0f, 0.0f, nullptr, nullptr };
        const port_t audio  = { "a", "Audio", UNIT_NONE, ROLE_AUDIO, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr };
        const port_t mesh   = { "g", "Graph", UNIT_NONE, ROLE_MESH, FLAG_OUTPUT, 0.0f, 0.0f, 400.0f, 2.0f, nullptr, nullptr };
    }

    TEST(LADSPAInputPort, ClampsAndReportsChanges)
    {
        LADSPAInputPort p(&knob);
        float host = 0.0f;

        // Unbound: nothing changes, the default stays.
        EXPECT_FALSE(p.pre_process(16));
        EXPECT_EQ(p.getValue(), 3.0f);

        p.bind(&host);
        // All rows run against one port, so each flag is relative to the row before. With 50 ahead
        // of 100, the 50 row would be the one to report a change.
        struct { float host; float value; bool changed; } steps[] =
        {
            { 3.0f,     3.0f,   false },    // the default itself
            { 5.0f,     5.0f,   true  },
            { 5.0f,     5.0f,   false },
            { 100.0f,   12.0f,  true  },    // clamped to the bounds
            { 50.0f,    12.0f,  false },    // clamped to the same value
            { -99.0f,   -24.0f, true  },
        };
        for (const auto &s : steps)
        {
            // The host changes its own variable in place; the port sees it through the bound
            // pointer without a new bind.
            host = s.host;
            EXPECT_EQ(p.pre_process(16), s.changed) << s.host;
            EXPECT_EQ(p.getValue(), s.value) << s.host;
            p.post_process(16);
        }

        // A NaN is passed on and counts as a change every cycle, and so does
        // the first number after it.
        host = NAN;
        EXPECT_TRUE(p.pre_process(16));
        EXPECT_TRUE(isnan(p.getValue()));
        p.post_process(16);
        // NaN compares unequal even to itself, so the unchanged host variable still counts as
        // changed.
        EXPECT_TRUE(p.pre_process(16));
        p.post_process(16);
        host = 1.0f;
        EXPECT_TRUE(p.pre_process(16));
        EXPECT_EQ(p.getValue(), 1.0f);
    }

    TEST(LADSPAOutputPort, WritesClampedValueAfterTheCycle)
    {
        LADSPAOutputPort p(&meter);
        float host = -1.0f;
        EXPECT_EQ(p.getValue(), 0.5f);

        // Unbound: the value is kept, nothing is written anywhere.
        p.setValue(2.0f);
        p.post_process(16);
        EXPECT_EQ(p.getValue(), 2.0f);

        p.bind(&host);
        EXPECT_FALSE(p.pre_process(16));
        EXPECT_EQ(p.getValue(), 2.0f) << "only a peak meter restarts";
        // The smaller value comes second: a port that kept the maximum would write 3 instead of 1.
        p.setValue(3.0f);
        p.setValue(1.0f);
        EXPECT_EQ(host, -1.0f) << "written only in post_process";
        p.post_process(16);
        EXPECT_EQ(host, 1.0f);

        // The clamp applies to the port's own value too, so getValue gives 4 and not the 9 that
        // was set.
        p.setValue(9.0f);
        p.post_process(16);
        EXPECT_EQ(host, 4.0f);
        EXPECT_EQ(p.getValue(), 4.0f);
    }

    TEST(LADSPAOutputPort, PeakMeterKeepsTheLargestMagnitudeOfOneCycle)
    {
        LADSPAOutputPort p(&peak);
        float host = -1.0f;
        p.bind(&host);

        // Set before the cycle begins, so pre_process has something to discard.
        p.setValue(0.5f);
        EXPECT_FALSE(p.pre_process(16));
        EXPECT_EQ(p.getValue(), 0.0f) << "a cycle starts at 0";

        // The kept value goes 0.25, then -0.75 for its larger magnitude; 0.5 is smaller and the
        // NaN is ignored, so -0.75 remains.
        p.setValue(0.25f);
        p.setValue(-0.75f);
        p.setValue(0.5f);
        p.setValue(NAN);
        EXPECT_EQ(p.getValue(), -0.75f);
        p.post_process(16);
        EXPECT_EQ(host, -0.75f);
        EXPECT_EQ(p.getValue(), 0.0f);

        p.pre_process(16);
        p.setValue(-9.0f);
        p.post_process(16);
        EXPECT_EQ(host, -4.0f) << "clamped before the comparison";

        // No setValue between the two calls: the host must get 0 and not the -4 of the previous
        // cycle.
        p.pre_process(16);
        p.post_process(16);
        EXPECT_EQ(host, 0.0f) << "a cycle without values reports 0";
    }

    // The adapter's outputs of one kind keep, for every sequence of
    // writes, the bits the output of any kind keeps.
    TEST(LADSPAOutputPort, EachKindKeepsTheValueOfTheGeneralRule)
    {
        LADSPAPlainOutputPort        plain(&meter);
        LADSPAPeakOutputPort         peaked(&peak);
        LADSPAPeakFromZeroOutputPort peaked_from_zero(&peak_from_zero);
        struct
        {
                const port_t     *meta;
                LADSPAOutputPort *kind;
        } cases[] = {
            { &meter, &plain },
            { &peak, &peaked },
            { &peak_from_zero, &peaked_from_zero },
        };
        for (const auto &c : cases)
        {
            // A new general port for each case starts with no history, and shares the metadata of
            // the kind it is compared with.
            LADSPAOutputPort general(c.meta);
            test::expect_kind_keeps_the_general_rule(general, *c.kind);
        }
    }

    TEST(LADSPAPort, AudioPortsHandOverTheBoundBufferPlaceholdersNothing)
    {
        float samples[4] = { 0.0f };

        LADSPAAudioPort a(&audio);
        EXPECT_EQ(a.getBuffer(), nullptr);
        a.bind(samples);
        EXPECT_EQ(a.getBuffer(), samples);

        LADSPAPort placeholder(&mesh);
        placeholder.bind(samples);
        EXPECT_EQ(placeholder.getBuffer(), nullptr);
        EXPECT_FALSE(placeholder.pre_process(4));
        // The value comes from the start field of the metadata, not from the bound samples, which
        // are all 0.
        EXPECT_EQ(placeholder.getValue(), 400.0f);
    }
}
