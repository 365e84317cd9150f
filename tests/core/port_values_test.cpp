/*
 * Checks the rules for control values that pass between a host and the ports: limiting, change
 * detection, restoring, and holding output values over a cycle. Input and output rules are tried
 * on fixed descriptions first. The last two tests compare faster forms, a prepared rule and a
 * shortcut for peak meters from zero, with the general function bit for bit, so changing one form
 * alone shows up here.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <core/port_values.h>

using namespace urx;

namespace
{
    // The range is -1 to 1 with a default of 0.5, which lies away from both limits so that a
    // fallback to the default cannot be mistaken for limiting.
    const port_t bounded    = { "g", "Gain", 0, ROLE_CONTROL, FLAG_UPPER | FLAG_LOWER, -1.0f, 1.0f, 0.5f, 0.0f, nullptr, nullptr };
    const port_t peak       = { "m", "Meter", 0, ROLE_METER, FLAG_OUTPUT | FLAG_PEAK | FLAG_UPPER | FLAG_LOWER,
                                -1.0f, 1.0f, 0.0f, 0.0f, nullptr, nullptr };
    const port_t plain_out  = { "o", "Out", 0, ROLE_CONTROL, FLAG_OUTPUT | FLAG_UPPER | FLAG_LOWER,
                                -1.0f, 1.0f, 0.0f, 0.0f, nullptr, nullptr };

    // Treats two NaNs as equal, which == does not. It cannot tell 0.0 from -0.0; the bitwise tests
    // below use memcmp for that.
    bool same(float a, float b)
    {
        return (isnan(a) && isnan(b)) || (a == b);
    }
}

TEST(PortValues, InputControlLimitsAndLetsNaNThrough)
{
    // Each row gives the value sent in, the result of input_control_value and the result of
    // restored_control_value. They differ for NaN alone: a live NaN passes through, while a
    // restored one is replaced by the default.
    struct { float in, host, restored; } cases[] =
    {
        { 0.25f,    0.25f,  0.25f },
        { 7.0f,     1.0f,   1.0f },
        { -7.0f,    -1.0f,  -1.0f },
        { INFINITY, 1.0f,   1.0f },
        { NAN,      NAN,    0.5f },     // a restored NaN becomes the default
    };
    for (const auto &c : cases)
    {
        EXPECT_TRUE(same(input_control_value(&bounded, c.in), c.host)) << c.in;
        EXPECT_TRUE(same(restored_control_value(&bounded, c.in), c.restored)) << c.in;
    }
}

TEST(PortValues, InputControlChangeCountsNaN)
{
    EXPECT_FALSE(input_control_changed(0.5f, 0.5f));
    EXPECT_TRUE(input_control_changed(0.5f, 0.25f));
    // NaN counts as a change even against itself, so a control held at NaN reports a change on
    // every comparison.
    EXPECT_TRUE(input_control_changed(NAN, NAN));
    EXPECT_TRUE(input_control_changed(NAN, 0.5f));
    EXPECT_TRUE(input_control_changed(0.5f, NAN));
}

TEST(PortValues, PeakOutputKeepsLargestMagnitudeOfCycle)
{
    // A peak output restarts at zero whatever it held, so the 0.9 of the previous cycle cannot
    // hide smaller peaks in the next.
    float v = output_control_reset(&peak, 0.9f);
    EXPECT_EQ(v, 0.0f);
    // The held value goes from 0 to 0.2 and then -0.7, which 0.5 does not replace. The NaN does
    // not keep the later 3.0 from being taken as 1.0, and -0.9 is smaller than that.
    for (float w : { 0.2f, -0.7f, 0.5f, NAN, 3.0f, -0.9f })
        v = output_control_value(&peak, v, w);
    EXPECT_EQ(v, 1.0f);     // 3 limited to the range, then larger than the rest
    v = output_control_reset(&peak, v);
    v = output_control_value(&peak, v, -0.7f);
    v = output_control_value(&peak, v, 0.5f);
    // Magnitudes are compared but the sign is kept: -0.7 outweighs the later 0.5.
    EXPECT_EQ(v, -0.7f);
}

TEST(PortValues, PlainOutputTakesEveryValueAndKeepsItAcrossCycles)
{
    float v = output_control_value(&plain_out, 0.0f, 0.8f);
    v = output_control_value(&plain_out, v, -0.1f);
    EXPECT_EQ(v, -0.1f);
    EXPECT_EQ(output_control_value(&plain_out, v, -5.0f), -1.0f);
    EXPECT_TRUE(isnan(output_control_value(&plain_out, v, NAN)));
    // Without the peak flag, a reset returns the held value unchanged, so an output not written in
    // a cycle keeps showing its last value.
    EXPECT_EQ(output_control_reset(&plain_out, v), -0.1f);
}

TEST(PortValues, PreparedOutputRuleGivesTheDescriptionsResultBitForBit)
{
    // All eight combinations of the peak, upper and lower flags.
    const int flag_sets[] = { 0, FLAG_UPPER, FLAG_LOWER, FLAG_UPPER | FLAG_LOWER, FLAG_PEAK,
                              FLAG_PEAK | FLAG_UPPER, FLAG_PEAK | FLAG_LOWER, FLAG_PEAK | FLAG_UPPER | FLAG_LOWER };
    // Includes what a reordered comparison or clamp tends to get wrong: both zeros, both
    // infinities, NaN and a denormal number.
    const float values[]    = { 0.0f, -0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.5f, -2.5f, INFINITY, -INFINITY, NAN, 1e-40f };
    for (int flags : flag_sets)
    {
        const port_t        meta = { "o", "Out", 0, ROLE_METER, FLAG_OUTPUT | flags, -1.0f, 1.0f, 0.0f, 0.0f, nullptr, nullptr };
        // Prepared once from the description and then used for every write, in place of the
        // description itself.
        const output_rule_t rule = output_control_rule(&meta);
        for (float current : values)
        {
            for (float v : values)
            {
                // Comparing bytes tells 0.0 from -0.0 and accepts a NaN only when its bits match
                // too, which == cannot do.
                const float a = output_control_value(&meta, current, v);
                const float b = output_control_value(rule, current, v);
                EXPECT_EQ(0, memcmp(&a, &b, sizeof(a))) << "flags " << flags << ", " << current << " then " << v;
            }
            const float a = output_control_reset(&meta, current);
            const float b = output_control_reset(rule, current);
            EXPECT_EQ(0, memcmp(&a, &b, sizeof(a))) << "flags " << flags << ", reset of " << current;
        }
    }
}

// A peak meter from zero holds a value that is never negative: for every
// such value and every write, the short form keeps the general rule's bits.
TEST(PortValues, PeakFromZeroGivesTheGeneralResultBitForBit)
{
    const float held[]   = { 0.0f, 1e-40f, 0.5f, 1.0f, 2.5f, INFINITY };
    const float values[] = { 0.0f, -0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.5f, -2.5f, INFINITY, -INFINITY, NAN, -NAN, 1e-40f, -1e-40f };
    // An upper limit of 0 narrows the range to the single value 0.
    const float uppers[] = { 1.0f, 0.0f };
    for (float upper : uppers)
    {
        const port_t meta = { "m", "Meter", 0, ROLE_METER, FLAG_OUTPUT | FLAG_PEAK | FLAG_UPPER | FLAG_LOWER, 0.0f, upper, 0.0f, 0.0f, nullptr, nullptr };
        // Leaves out FLAG_UPPER, so the short form is also checked on a range with no upper limit.
        const port_t open_above = { "m", "Meter", 0, ROLE_METER, FLAG_OUTPUT | FLAG_PEAK | FLAG_LOWER, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr };
        for (const port_t *m : { &meta, &open_above })
        {
            const output_rule_t rule = output_control_rule(m);
            // The short form is valid only for rules that pass this check, so the comparison stops
            // if it fails.
            ASSERT_TRUE(output_peak_from_zero(rule));
            for (float current : held)
                for (float v : values)
                {
                    const float a = output_control_value(m, current, v);
                    const float b = output_peak_from_zero_value(rule, current, v);
                    EXPECT_EQ(0, memcmp(&a, &b, sizeof(a))) << "upper " << rule.upper << ", " << current << " then " << v;
                }
        }
    }
    // With a range below zero, a value such as -0.7 may be the peak and must keep its sign, which
    // breaks the short form's condition that held values are never negative.
    EXPECT_FALSE(output_peak_from_zero(output_control_rule(&peak))) << "a range below 0";
    EXPECT_FALSE(output_peak_from_zero(output_control_rule(&plain_out))) << "not a peak meter";
}
