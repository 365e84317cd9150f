/*
 * Pins down how urx::Color converts between packed, RGB and HSL values, mixes colours and prints
 * them as hex text. The cases set a colour in one form and read it in another, so a stale or badly
 * derived form shows up as a wrong number. Two helpers compare whole triples within a tolerance,
 * and the loops add a trace because a failure inside a helper reports the helper's own line.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <core/color.h>

using urx::Color;

namespace
{
    constexpr float EPS = 1e-6f;

    void expect_rgb(const Color &c, float r, float g, float b, float eps = EPS)
    {
        EXPECT_NEAR(c.red(), r, eps);
        EXPECT_NEAR(c.green(), g, eps);
        EXPECT_NEAR(c.blue(), b, eps);
    }

    void expect_hsl(const Color &c, float h, float s, float l, float eps = EPS)
    {
        float ch, cs, cl;
        c.get_hsl(ch, cs, cl);
        EXPECT_NEAR(ch, h, eps);
        EXPECT_NEAR(cs, s, eps);
        EXPECT_NEAR(cl, l, eps);
    }
}

TEST(Color, FromPackedRgb)
{
    Color c(0xFF8000u);
    expect_rgb(c, 1.0f, 128.0f / 255.0f, 0.0f);
    EXPECT_EQ(c.rgb24(), 0xFF8000u);
    EXPECT_EQ(c.alpha(), 0.0f);
    EXPECT_EQ(Color().rgb24(), 0u);
}

TEST(Color, KnownHsl)
{
    // Hue is a fraction of a full turn. In the last row green 0.4 is the maximum and 0.1 the
    // minimum, so l = 0.5 / 2 = 0.25, s = 0.3 / 0.5 = 0.6 and h = (2 + (0.1 - 0.2) / 0.3) / 6 =
    // 5/18.
    static const struct { float r, g, b, h, s, l; } cases[] =
    {
        { 1.0f, 0.0f, 0.0f,    0.0f,        1.0f, 0.5f },
        { 0.0f, 1.0f, 0.0f,    1.0f / 3.0f, 1.0f, 0.5f },
        { 0.0f, 0.0f, 1.0f,    2.0f / 3.0f, 1.0f, 0.5f },
        { 1.0f, 0.8f, 0.8f,    0.0f,        1.0f, 0.9f },
        { 0.3f, 0.3f, 0.3f,    0.0f,        0.0f, 0.3f },
        { 1.0f, 0.0f, 1.0f,    5.0f / 6.0f, 1.0f, 0.5f },   // red wins the tie
        { 1.0f, 1.0f, 0.0f,    1.0f / 6.0f, 1.0f, 0.5f },
        { 0.2f, 0.4f, 0.1f,    5.0f / 18.0f, 0.6f, 0.25f },
    };
    for (const auto &c: cases)
    {
        Color col(c.r, c.g, c.b);
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        expect_hsl(col, c.h, c.s, c.l, 1e-5f);
    }
}

TEST(Color, RoundTripRgbHslRgb)
{
    // A grid over the cube: RGB -> HSL -> RGB comes back.
    for (int r = 0; r <= 8; ++r)
        for (int g = 0; g <= 8; ++g)
            for (int b = 0; b <= 8; ++b)
            {
                // Eighths are exact in float, so any error comes from the conversions; greys,
                // where hue has no meaning, are on the grid too.
                const float fr = r / 8.0f, fg = g / 8.0f, fb = b / 8.0f;
                float h, s, l;
                Color(fr, fg, fb).get_hsl(h, s, l);
                Color back;
                back.set_hsl(h, s, l);
                SCOPED_TRACE(testing::Message() << fr << "," << fg << "," << fb);
                expect_rgb(back, fr, fg, fb, 1e-5f);
            }
}

TEST(Color, HslToRgb)
{
    Color grey;
    grey.set_hsl(0.0f, 0.0f, 0.5f);
    expect_rgb(grey, 0.5f, 0.5f, 0.5f);

    Color red(1.0f, 0.0f, 0.0f);
    // Only lightness changes, so hue 0 and saturation 1 must survive: the largest channel becomes
    // 0.2 * (1 + 1) = 0.4 and the others 0.
    red.lightness(0.2f);
    expect_rgb(red, 0.4f, 0.0f, 0.0f);
    EXPECT_NEAR(red.lightness(), 0.2f, EPS);
}

TEST(Color, LazyConversionKeepsBothForms)
{
    const Color c(0.2f, 0.4f, 0.1f);
    EXPECT_NEAR(c.lightness(), 0.25f, EPS);
    // Reading HSL left RGB current.
    expect_rgb(c, 0.2f, 0.4f, 0.1f);

    Color copy(c);
    expect_hsl(copy, 5.0f / 18.0f, 0.6f, 0.25f);
    Color assigned;
    assigned = c;
    expect_rgb(assigned, 0.2f, 0.4f, 0.1f);

    // A new HSL replaces the RGB form.
    Color x(1.0f, 1.0f, 1.0f);
    x.set_hsl(2.0f / 3.0f, 1.0f, 0.5f);
    expect_rgb(x, 0.0f, 0.0f, 1.0f);
    x.set_rgb(0.0f, 1.0f, 0.0f);
    expect_hsl(x, 1.0f / 3.0f, 1.0f, 0.5f);
}

TEST(Color, BlendDarkenLighten)
{
    Color a(0.8f, 0.4f, 0.0f);
    a.darken(0.25f);
    expect_rgb(a, 0.6f, 0.3f, 0.0f);

    const Color other(0.0f, 0.2f, 1.0f);
    Color b(0.8f, 0.4f, 0.0f);
    b.blend(other, 1.0f);
    expect_rgb(b, 0.8f, 0.4f, 0.0f);
    b.blend(other, 0.0f);
    expect_rgb(b, 0.0f, 0.2f, 1.0f);

    Color c(0.8f, 0.4f, 0.0f);
    c.blend(0.0f, 0.0f, 0.0f, 0.5f);
    expect_rgb(c, 0.4f, 0.2f, 0.0f);

    Color d(0.5f, 0.5f, 0.5f);
    d.alpha(0.7f);
    // The factor is the share of the first colour: 0.25 of red plus 0.75 of blue. The alpha of 0.7
    // set above goes back to 0.
    d.blend(Color(1.0f, 0.0f, 0.0f), Color(0.0f, 0.0f, 1.0f), 0.25f);
    expect_rgb(d, 0.25f, 0.0f, 0.75f);
    EXPECT_EQ(d.alpha(), 0.0f);

    // lighten(k) keeps k of the distance to white: 1 keeps, 0 gives white.
    Color e(0.2f, 0.4f, 1.0f);
    e.lighten(1.0f);
    expect_rgb(e, 0.2f, 0.4f, 1.0f);
    e.lighten(0.5f);
    expect_rgb(e, 0.6f, 0.7f, 1.0f);
    e.lighten(0.0f);
    expect_rgb(e, 1.0f, 1.0f, 1.0f);
}

TEST(Color, FormatRgb)
{
    const Color c(1.0f, 0.5f, 0.0f);
    char buf[32];
    // The half channel is 0.5 * 255 = 127.5, which is cut to 7f and not rounded up to 80.
    EXPECT_EQ(c.format_rgb(buf, 8, 2), 7u);
    EXPECT_STREQ(buf, "#ff7f00");
    // Seven characters and the terminator need 8 bytes, so a size of 7 must return 0 and leave
    // this filler in place.
    memset(buf, 'x', sizeof(buf));
    EXPECT_EQ(c.format_rgb(buf, 7, 2), 0u);
    EXPECT_EQ(buf[0], 'x');

    EXPECT_EQ(c.format_rgb(buf, sizeof(buf), 1), 4u);
    EXPECT_STREQ(buf, "#f70");
    EXPECT_EQ(c.format_rgb(buf, sizeof(buf), 3), 10u);
    EXPECT_STREQ(buf, "#fff7ff000");
    EXPECT_EQ(c.format_rgb(buf, sizeof(buf), 4), 13u);
    EXPECT_STREQ(buf, "#ffff7fff0000");
    EXPECT_EQ(c.format_rgb(buf, sizeof(buf), 0), 0u);
    EXPECT_EQ(c.format_rgb(buf, sizeof(buf), 5), 0u);
}

TEST(Color, OutOfRangeChannelsClampWhenPacked)
{
    // NaN compares false with any bound, so a clamp has to be arranged to catch it; here it must
    // end as 0, like the negative channel.
    const Color c(2.0f, -1.0f, NAN);
    EXPECT_EQ(c.rgb24(), 0xFF0000u);
    char buf[16];
    EXPECT_EQ(c.format_rgb(buf, sizeof(buf), 2), 7u);
    EXPECT_STREQ(buf, "#ff0000");
}
