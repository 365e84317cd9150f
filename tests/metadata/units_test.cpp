/*
 * Checks the unit functions and item lists against values written out by hand. The first test
 * compares encode_unit with a table of texts, and the second feeds the texts it returns back into
 * decode_unit, so a lost or doubled entry shows up as a wrong code. The last two pin the unit
 * classes and the fixed lists.
 */
#include <gtest/gtest.h>

#include <metadata/units.h>

using namespace urx;

TEST(Units, EncodeTextsAndGaps)
{
    // A null text marks a code that must encode to nothing. SIZE_MAX stands for an index far
    // beyond the table.
    static const struct { size_t code; const char *text; } cases[] =
    {
        { UNIT_NONE, nullptr }, { UNIT_BOOL, nullptr }, { 2, nullptr },
        { UNIT_PERCENT, "%" }, { UNIT_INCH, "\"" }, { UNIT_SAMPLES, "samp" },
        { UNIT_KHZ, "kHz" }, { UNIT_MS, "ms" }, { UNIT_DB, "dB" },
        { UNIT_GAIN_AMP, "G" }, { UNIT_GAIN_POW, "G" },
        { UNIT_DEG, "\xc2\xb0" }, { UNIT_DEG_R, "\xc2\xb0R" },
        { UNIT_ENUM, nullptr }, { 28, nullptr }, { SIZE_MAX, nullptr },
    };
    for (const auto &c: cases)
    {
        const char *t = encode_unit(c.code);
        if (c.text == nullptr)
            EXPECT_EQ(t, nullptr) << c.code;
        else
            EXPECT_STREQ(t, c.text) << c.code;
    }
}

TEST(Units, DecodeIsInverseOfEncodeForTheFirstMatch)
{
    for (size_t code = 0; code < UNIT_TOTAL; ++code)
    {
        const char *t = encode_unit(code);
        if (t == nullptr)
            continue;
        // "G" appears twice: the first code wins.
        size_t expected = (code == UNIT_GAIN_POW) ? size_t(UNIT_GAIN_AMP) : code;
        EXPECT_EQ(decode_unit(t), expected) << t;
    }
    EXPECT_EQ(decode_unit("furlong"), size_t(UNIT_NONE));
    EXPECT_EQ(decode_unit(""), size_t(UNIT_NONE));
    EXPECT_EQ(decode_unit(nullptr), size_t(UNIT_NONE));
}

TEST(Units, Classes)
{
    // Inclusive on purpose: UNIT_TOTAL itself is one past the codes the decode test visits.
    for (size_t code = 0; code <= UNIT_TOTAL; ++code)
    {
        EXPECT_EQ(is_discrete_unit(code),
            (code == UNIT_BOOL) || (code == UNIT_SAMPLES) || (code == UNIT_ENUM)) << code;
        EXPECT_EQ(is_decibel_unit(code), (code >= UNIT_DB) && (code <= UNIT_GAIN_POW)) << code;
    }
}

TEST(Units, ItemLists)
{
    // A list ends at its null entry, so the null sits at index 2 after two items and at 16 after
    // sixteen.
    EXPECT_STREQ(default_bool[0], "off");
    EXPECT_STREQ(default_bool[1], "on");
    EXPECT_EQ(default_bool[2], nullptr);
    EXPECT_STREQ(midi_channels[0], "01");
    EXPECT_STREQ(midi_channels[15], "16");
    EXPECT_EQ(midi_channels[16], nullptr);
    EXPECT_STREQ(file_channels[7], "8");
    EXPECT_EQ(file_channels[8], nullptr);
}
