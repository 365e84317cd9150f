/*
 * Checks the pure conversions between a port's metadata and what a VST host sees: values in both
 * directions, unit labels, copied texts, parameter properties and the plug-in category. Each test
 * describes its ports with control(), passes them to a mapping function and compares the result,
 * so neither an effect nor a host is needed. Where it matters which bytes a function writes, the
 * target is first filled with a marker byte.
 */
#include <math.h>
#include <string.h>

#include <gtest/gtest.h>

#include <container/vst/vst_parameter_mapping.h>
#include <metadata/units.h>

namespace urx
{
    namespace
    {
        // The identifier and name are fixed because the properties test expects them back as short
        // label and label.
        port_t control(int unit, int flags, float min, float max, float step = 0.0f)
        {
            return port_t{ "param", "Parameter", unit, ROLE_CONTROL, flags, min, max, 0.0f, step, nullptr, nullptr };
        }

        // Both flags are needed for min and max to count: the case without them below has 5 and 7
        // as bounds and still maps 0.25 to 0.25, not to 5.5.
        constexpr int BOUNDED = FLAG_UPPER | FLAG_LOWER;

        struct mapping_case_t
        {
            const char     *what;
            port_t          port;
            float           x;          // the host's value
            float           plain;      // what it maps to, before limiting
        };
    }

    TEST(VSTParameterMapping, HostValuesToPlainValues)
    {
        // Only the bounded frequency is scaled: 20 + 0.5 * (20000 - 20) = 10010. Enumerations,
        // samples and integers take the host's number as the plain value. The two integer kinds
        // drop the fraction, and -2.9 gives -2, which a floor would turn into -3.
        const mapping_case_t cases[] =
        {
            { "bool below half", control(UNIT_BOOL, 0, 0, 1), 0.49f, 0.0f },
            { "bool at half", control(UNIT_BOOL, 0, 0, 1), 0.5f, 1.0f },
            { "enumeration keeps fractions", control(UNIT_ENUM, 0, 0, 3), 2.7f, 2.7f },
            { "samples truncate", control(UNIT_SAMPLES, BOUNDED, 0, 512), 3.9f, 3.0f },
            { "integers truncate toward zero", control(UNIT_NONE, BOUNDED | FLAG_INTEGER, -8, 8), -2.9f, -2.0f },
            { "frequency between its bounds", control(UNIT_HZ, BOUNDED, 20, 20000), 0.5f, 10010.0f },
            { "no bounds: 0 to 1", control(UNIT_NONE, 0, 5, 7), 0.25f, 0.25f },
        };
        for (const mapping_case_t &c : cases)
            EXPECT_FLOAT_EQ(vst_denormalize(&c.port, c.x), c.plain) << c.what;
    }

    TEST(VSTParameterMapping, PlainValuesToHostValues)
    {
        const port_t freq   = control(UNIT_HZ, BOUNDED, 20, 20000);
        // Equal bounds leave a range of zero, where (5 - 5) / (5 - 5) would be NaN; the expected
        // answer is 0.
        const port_t flat   = control(UNIT_HZ, BOUNDED, 5, 5);
        const port_t en     = control(UNIT_ENUM, 0, 0, 3);
        const port_t ints   = control(UNIT_NONE, BOUNDED | FLAG_INTEGER, 1, 16);
        EXPECT_FLOAT_EQ(vst_normalize(&freq, 10010.0f), 0.5f);
        EXPECT_FLOAT_EQ(vst_normalize(&freq, 20.0f), 0.0f);
        EXPECT_EQ(vst_normalize(&flat, 5.0f), 0.0f);
        // Enumerations and integers pass unscaled in this direction too, so 2 of 0 to 3 stays 2
        // instead of becoming 0.667.
        EXPECT_EQ(vst_normalize(&en, 2.0f), 2.0f);
        EXPECT_EQ(vst_normalize(&ints, 4.0f), 4.0f);
    }

    TEST(VSTParameterMapping, LabelsShowEveryDecibelUnitAsDb)
    {
        const struct { int unit; const char *label; } cases[] =
        {
            { UNIT_DB, "dB" }, { UNIT_GAIN_AMP, "dB" }, { UNIT_GAIN_POW, "dB" },
            { UNIT_MS, "ms" }, { UNIT_HZ, "Hz" }, { UNIT_NONE, "" },
        };
        for (const auto &c : cases)
        {
            const port_t p = control(c.unit, 0, 0, 1);
            char buf[9];
            // With the buffer full of 'x', a label without its NUL, or the empty label of
            // UNIT_NONE left unwritten, fails the comparison.
            memset(buf, 'x', sizeof(buf));
            vst_get_parameter_label(&p, buf, sizeof(buf));
            EXPECT_STREQ(buf, c.label) << c.unit;
        }
    }

    TEST(VSTParameterMapping, TextsAreCutToTheirBufferWithTheirNul)
    {
        // One byte more than the size passed below, so buf[32] shows a write past the end. Of the
        // 32 bytes allowed, 31 hold text and the last holds the NUL.
        char buf[33];
        memset(buf, 'x', sizeof(buf));
        vst_copy_text(buf, 32, "Sidechain Dynamic Processor Stereo");
        EXPECT_STREQ(buf, "Sidechain Dynamic Processor Ste");
        EXPECT_EQ(buf[32], 'x');
        // A null source must still clear the buffer, which holds the text of the previous call.
        vst_copy_text(buf, 32, nullptr);
        EXPECT_STREQ(buf, "");
    }

    TEST(VSTParameterMapping, ParameterPropertiesByKind)
    {
        const struct
        {
            port_t      port;
            int32_t     flags;
        } cases[] =
        {
            { control(UNIT_BOOL, 0, 0, 1), VST_PP_IS_SWITCH | VST_PP_INTEGER_MIN_MAX | VST_PP_INTEGER_STEP },
            { control(UNIT_ENUM, 0, 0, 3), VST_PP_INTEGER_MIN_MAX | VST_PP_INTEGER_STEP },
            { control(UNIT_SAMPLES, BOUNDED, 0, 64), VST_PP_INTEGER_MIN_MAX | VST_PP_INTEGER_STEP },
            { control(UNIT_NONE, BOUNDED | FLAG_INTEGER, 0, 64), VST_PP_INTEGER_MIN_MAX | VST_PP_INTEGER_STEP },
            { control(UNIT_HZ, BOUNDED, 0, 64), VST_PP_FLOAT_STEP },
        };
        for (const auto &c : cases)
        {
            VstParameterProperties prop;
            // The fill makes untouched fields recognisable, and it makes the flags comparison
            // exact: bits merely added to the old contents would leave 0x5a bits behind.
            memset(&prop, 0x5a, sizeof(prop));
            vst_get_parameter_properties(&c.port, &prop);
            EXPECT_EQ(prop.flags, c.flags) << c.port.unit;
            EXPECT_STREQ(prop.label, "Parameter");
            EXPECT_STREQ(prop.shortLabel, "param");
            // Left as the host gave them.
            EXPECT_EQ(prop.numParametersInCategory, 0x5a5a);
        }

        port_t p        = control(UNIT_HZ, BOUNDED | FLAG_STEP, 20, 220, 2.5f);
        p.id            = "threshold_level";
        VstParameterProperties prop;
        memset(&prop, 0, sizeof(prop));
        vst_get_parameter_properties(&p, &prop);
        // stepFloat is a share of the range, 2.5 / (220 - 20) = 0.0125, while the small and large
        // steps stay in plain units. The integer step drops the fraction of 2.5, and the short
        // label keeps seven characters and a NUL.
        EXPECT_FLOAT_EQ(prop.stepFloat, 2.5f / 200.0f);
        EXPECT_FLOAT_EQ(prop.smallStepFloat, 2.5f);
        EXPECT_FLOAT_EQ(prop.largeStepFloat, 2.5f);
        EXPECT_EQ(prop.minInteger, 20);
        EXPECT_EQ(prop.maxInteger, 220);
        EXPECT_EQ(prop.stepInteger, 2);
        EXPECT_STREQ(prop.shortLabel, "thresho");

        // Bounds beyond what an integer holds are limited first.
        p = control(UNIT_HZ, BOUNDED, -1e30f, 1e30f);
        // Converting a float outside the range of int32_t is undefined in C++, so the limits have
        // to be applied before the cast. prop still holds 20 and 220 from the call above, so stale
        // values would fail here.
        vst_get_parameter_properties(&p, &prop);
        EXPECT_EQ(prop.minInteger, INT32_MIN);
        EXPECT_EQ(prop.maxInteger, INT32_MAX);
    }

    TEST(VSTParameterMapping, CategoryOfTheFirstKnownClass)
    {
        // The lists end with -1. An entry without a category is passed over, so 40 yields to 22,
        // and the first one that has a category decides: 29 wins over the 0 after it. An empty
        // list and a null list both give 0.
        const int dynamics[]    = { 4, 6, 7, 8, 9, 10, -1 };
        const int skipped[]     = { 40, 22, -1 };
        const int generic[]     = { 2, -1 };
        const int empty[]       = { -1 };
        const int spacial[]     = { 29, 0, -1 };
        EXPECT_EQ(vst_get_category(dynamics), 4);
        EXPECT_EQ(vst_get_category(skipped), 2);
        EXPECT_EQ(vst_get_category(generic), 1);
        EXPECT_EQ(vst_get_category(empty), 0);
        EXPECT_EQ(vst_get_category(nullptr), 0);
        EXPECT_EQ(vst_get_category(spacial), 5);
    }
}
