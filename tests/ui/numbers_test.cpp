/*
 * Pins how text becomes numbers and how floats become integers. The parse functions return success
 * and store the result through a pointer, and parse_float also reports where it stopped. Their
 * edge cases are missing digits, overflow and null text.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>
#include <ui/numbers.h>

namespace urx
{
    TEST(Numbers, ParseInTheCConventionsAndReportOnlyRangeErrors)
    {
        struct { const char *text; bool ok; float value; size_t used; } floats[] =
        {
            { "1.5",    true,  1.5f,  3 },
            { "-2e3x",  true,  -2000, 4 },
            { "1,5",    true,  1.0f,  1 },      // the comma ends the number
            { "abc",    true,  0.0f,  0 },      // no digits: 0, as strtof gives it
            { "1e50",   false, 0.0f,  4 },
            { "inf",    true,  INFINITY, 3 },
        };
        for (auto &c: floats)
        {
            // A marker value that no row expects: after a failure v must still hold it. "1e50"
            // overflows a float, so v stays -7, yet end has moved past all 4 characters.
            float v = -7.0f;
            const char *end = nullptr;
            EXPECT_EQ(parse_float(c.text, &v, &end), c.ok) << c.text;
            EXPECT_EQ(size_t(end - c.text), c.used) << c.text;
            EXPECT_EQ(v, c.ok ? c.value : -7.0f) << c.text;
        }

        double d = 0.0;
        EXPECT_TRUE(parse_double("0.25", &d));
        EXPECT_EQ(d, 0.25);
        EXPECT_FALSE(parse_double("1e999", &d));
        EXPECT_FALSE(parse_float(nullptr, nullptr));

        int64_t i = 5;
        EXPECT_TRUE(parse_int("-42", &i));
        EXPECT_EQ(i, -42);
        EXPECT_TRUE(parse_int("0x10", &i));     // base 10 only
        EXPECT_EQ(i, 0);
        EXPECT_FALSE(parse_int("99999999999999999999", &i));
        EXPECT_EQ(i, 0);
        EXPECT_FALSE(parse_int(nullptr, &i));
    }

    TEST(Numbers, BooleansAndTruncation)
    {
        for (const char *t: { "true", "TRUE", "True", "1" })
            EXPECT_TRUE(parse_bool(t)) << t;
        for (const char *t: { "false", "yes", "01", "", "true " })
            EXPECT_FALSE(parse_bool(t)) << t;
        EXPECT_FALSE(parse_bool(nullptr));

        EXPECT_EQ(truncate_value(-0.5f), 0);
        EXPECT_EQ(truncate_value(2.99f), 2);
        EXPECT_EQ(truncate_value(-2.99f), -2);
        // A plain cast to int32_t is undefined for NaN and for values out of range; here NaN gives
        // 0 and the others stop at the nearest limit.
        EXPECT_EQ(truncate_value(NAN), 0);
        EXPECT_EQ(truncate_value(1e20f), INT32_MAX);
        EXPECT_EQ(truncate_value(-1e20f), INT32_MIN);
    }
}
