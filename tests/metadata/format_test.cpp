/*
 * Pins down the text a port value is printed as, over a table of units, flags and precisions and
 * for cut output. Each case builds a port descriptor, sends a value through a small wrapper around
 * format_value and compares the string. The later tests pass short lengths, then call the float,
 * integer and decibel formatters directly, without the choice by unit.
 */
#include <gtest/gtest.h>

#include <limits.h>
#include <math.h>
#include <string.h>
#include <string>

#include <metadata/format.h>
#include <metadata/units.h>

using namespace urx;

namespace
{
    static const char * const abc[]     = { "a", "b", "c", nullptr };
    static const char * const yes_no[]  = { "no", "yes", nullptr };
    static const char * const one[]     = { "only", nullptr };
    // Ends at once but isn't null: a boolean port with such a list prints an empty text, while one
    // with a null list prints on or off.
    static const char * const none[]    = { nullptr };

    // Bounds and step go in as given and set no flag by themselves, so the cases that rely on a
    // minimum or a step pass FLAG_LOWER or FLAG_STEP as well.
    port_t make_port(int unit, int flags, float min = 0.0f, float max = 1.0f, float step = 0.0f,
                     const char * const *items = nullptr)
    {
        port_t p = { "p", "P", unit, ROLE_CONTROL, flags, min, max, 0.0f, step, items, nullptr };
        return p;
    }

    struct format_case_t
    {
        const char         *what;
        port_t              port;
        float               value;
        // Negative lets the formatter choose the decimals; zero or more asks for that many,
        // printed with at most four.
        long                precision;
        const char         *text;
    };

    // The length handed on may be smaller than the buffer but must not exceed its 64 bytes, or the
    // formatter could write past the end.
    std::string format(const port_t &p, float v, long precision, size_t len = 64)
    {
        char buf[64];
        // With the filler, a terminator missing at a short length shows up as x characters in the
        // result.
        memset(buf, 'x', sizeof(buf));
        format_value(buf, len, &p, v, precision);
        return std::string(buf);
    }
}

TEST(FormatValue, ByUnit)
{
    // Amplitude 2 gives 20 * log10(2) = 6.02, printed as 6.0 with one decimal, while power 2 gives
    // 10 * log10(2) = 3.010. By magnitude 0.05 would get four decimals, but a step of 0.1 allows
    // one, and 0.05f lies just above 0.05, so it rounds up to 0.1. The stride case finds its item
    // as (4.5 - 1) / 2 = 1.75, truncated to index 1, hence b.
    const format_case_t cases[] =
    {
        // Amplitude and power gains print decibels.
        { "gain 0",             make_port(UNIT_GAIN_AMP, 0), 0.0f, -1, "-inf" },
        { "gain 1",             make_port(UNIT_GAIN_AMP, 0), 1.0f, -1, "0.00" },
        { "gain 2, 1 decimal",  make_port(UNIT_GAIN_AMP, 0), 2.0f, 1, "6.0" },
        { "gain -2",            make_port(UNIT_GAIN_AMP, 0), -2.0f, 0, "6" },
        { "gain 0.5, 4 dec",    make_port(UNIT_GAIN_AMP, 0), 0.5f, 9, "-6.0206" },
        { "gain below floor",   make_port(UNIT_GAIN_AMP, 0), 1.7e-4f, -1, "-inf" },
        { "gain above floor",   make_port(UNIT_GAIN_AMP, 0), 1.8e-4f, -1, "-74.89" },
        { "power 10",           make_port(UNIT_GAIN_POW, 0), 10.0f, -1, "10.00" },
        { "power 2",            make_port(UNIT_GAIN_POW, 0), 2.0f, 3, "3.010" },
        { "power floor",        make_port(UNIT_GAIN_POW, 0), 3.1e-8f, -1, "-inf" },
        // Decibel ports hold decibels already.
        { "dB float",           make_port(UNIT_DB, 0), -12.5f, -1, "-12.5" },

        // Plain floats: decimals by magnitude.
        { "0.05",               make_port(UNIT_NONE, 0), 0.05f, -1, "0.0500" },
        { "0.5",                make_port(UNIT_NONE, 0), 0.5f, -1, "0.500" },
        { "5",                  make_port(UNIT_MS, 0), 5.0f, -1, "5.00" },
        { "50",                 make_port(UNIT_HZ, 0), 50.0f, -1, "50.0" },
        { "500",                make_port(UNIT_HZ, 0), 500.0f, -1, "500" },
        { "-0.05",              make_port(UNIT_NONE, 0), -0.05f, -1, "-0.0500" },
        { "precision 2",        make_port(UNIT_NONE, 0), 0.05f, 2, "0.05" },
        { "precision capped",   make_port(UNIT_NONE, 0), 1.0f, 12, "1.0000" },
        // The step's decimals limit the magnitude's choice, found in
        // single precision: 0.01f times ten twice is just below 1.
        { "step 0.1",           make_port(UNIT_NONE, FLAG_STEP, 0, 1, 0.1f), 0.05f, -1, "0.1" },
        { "step 0.01",          make_port(UNIT_NONE, FLAG_STEP, 0, 1, 0.01f), 0.5f, -1, "0.500" },
        { "step 0.05",          make_port(UNIT_NONE, FLAG_STEP, 0, 1, 0.05f), 0.5f, -1, "0.50" },
        { "step 1",             make_port(UNIT_NONE, FLAG_STEP, 0, 1, 1.0f), 0.25f, -1, "0" },
        { "step -0.1",          make_port(UNIT_NONE, FLAG_STEP, 0, 1, -0.1f), 0.05f, -1, "0.1" },
        { "step ignored w/ precision", make_port(UNIT_NONE, FLAG_STEP, 0, 1, 1.0f), 0.25f, 2, "0.25" },

        // Integers truncate toward zero; out-of-range values clamp.
        { "int 2.9",            make_port(UNIT_NONE, FLAG_INTEGER), 2.9f, -1, "2" },
        { "int -2.9",           make_port(UNIT_NONE, FLAG_INTEGER), -2.9f, -1, "-2" },
        { "int nan",            make_port(UNIT_NONE, FLAG_INTEGER), NAN, -1, "0" },
        { "samples as float",   make_port(UNIT_SAMPLES, 0), 3.0f, -1, "3.00" },

        // Booleans switch at 0.5.
        { "bool 0.5",           make_port(UNIT_BOOL, 0), 0.5f, -1, "on" },
        { "bool 0.49",          make_port(UNIT_BOOL, 0), 0.49f, -1, "off" },
        { "bool items",         make_port(UNIT_BOOL, 0, 0, 1, 0, yes_no), 1.0f, -1, "yes" },
        { "bool one item",      make_port(UNIT_BOOL, 0, 0, 1, 0, one), 1.0f, -1, "" },
        { "bool empty items",   make_port(UNIT_BOOL, 0, 0, 1, 0, none), 1.0f, -1, "" },

        // Enumerations show the item processing uses: the index truncated.
        { "enum 0",             make_port(UNIT_ENUM, 0, 0, 0, 0, abc), 0.0f, -1, "a" },
        { "enum 1.5",           make_port(UNIT_ENUM, 0, 0, 0, 0, abc), 1.5f, -1, "b" },
        { "enum 2",             make_port(UNIT_ENUM, 0, 0, 0, 0, abc), 2.0f, -1, "c" },
        { "enum 2.99",          make_port(UNIT_ENUM, 0, 0, 0, 0, abc), 2.99f, -1, "c" },
        { "enum 3",             make_port(UNIT_ENUM, 0, 0, 0, 0, abc), 3.0f, -1, "" },
        { "enum 7",             make_port(UNIT_ENUM, 0, 0, 0, 0, abc), 7.0f, -1, "" },
        { "enum -0.5",          make_port(UNIT_ENUM, 0, 0, 0, 0, abc), -0.5f, -1, "a" },
        { "enum -1",            make_port(UNIT_ENUM, 0, 0, 0, 0, abc), -1.0f, -1, "" },
        { "enum nan",           make_port(UNIT_ENUM, 0, 0, 0, 0, abc), NAN, -1, "" },
        { "enum no items",      make_port(UNIT_ENUM, 0), 0.0f, -1, "" },
        { "enum from min",      make_port(UNIT_ENUM, FLAG_LOWER, 10, 0, 0, abc), 11.0f, -1, "b" },
        { "enum stride",        make_port(UNIT_ENUM, FLAG_LOWER | FLAG_STEP, 1, 0, 2, abc), 4.5f, -1, "b" },
        { "enum stride 0",      make_port(UNIT_ENUM, FLAG_STEP, 0, 0, 0, abc), 0.0f, -1, "" },
        { "enum over integer",  make_port(UNIT_ENUM, FLAG_INTEGER, 0, 0, 0, abc), 1.0f, -1, "b" },
    };

    for (const auto &c: cases)
        EXPECT_EQ(format(c.port, c.value, c.precision), c.text) << c.what;
}

TEST(FormatValue, CutsToBuffer)
{
    port_t f = make_port(UNIT_HZ, 0);
    // The length counts the terminator, so 4 leaves room for three characters: 12345 is cut to
    // 123, not rounded or refused.
    EXPECT_EQ(format(f, 12345.0f, -1, 4), "123");
    EXPECT_EQ(format(f, 12345.0f, -1, 1), "");

    port_t e = make_port(UNIT_ENUM, 0, 0, 0, 0, yes_no);
    EXPECT_EQ(format(e, 1.0f, -1, 3), "ye");

    port_t g = make_port(UNIT_GAIN_AMP, 0);
    EXPECT_EQ(format(g, 0.0f, -1, 3), "-i");
}

TEST(FormatValue, Rules)
{
    char buf[32];
    port_t p = make_port(UNIT_NONE, 0);
    format_float(buf, sizeof(buf), &p, 3.14159f, 3);
    EXPECT_STREQ(buf, "3.142");
    // 1e30 doesn't fit in a long, and converting such a float directly is undefined in C++, so the
    // value has to be clamped first. The expected text comes from LONG_MAX because the width of
    // long differs between platforms.
    format_int(buf, sizeof(buf), &p, 1e30f);
    EXPECT_STREQ(buf, std::to_string(LONG_MAX).c_str());
    format_int(buf, sizeof(buf), &p, -1e30f);
    EXPECT_STREQ(buf, std::to_string(LONG_MIN).c_str());
    // The port's unit is not a power gain, and 10 counts as an amplitude: 20 * log10(10) = 20.00,
    // where a power port prints 10.00.
    format_decibels(buf, sizeof(buf), &p, 10.0f, -1);
    EXPECT_STREQ(buf, "20.00");
}
