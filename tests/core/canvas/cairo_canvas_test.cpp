/*
 * Draws on small CairoCanvas surfaces and compares the resulting pixels, then checks that the
 * ICanvas base ignores the same calls. A drawing runs from init(), which gives a black surface,
 * through the drawing calls to get_data(), which ends it and returns the pixels. A new size counts
 * only once the open drawing has ended. Anti-aliasing is off unless a test turns it on, so colours
 * can be compared exactly and whole areas counted.
 */
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <core/canvas/cairo_canvas.h>
#include <core/color.h>

using namespace urx;

namespace
{
    // Pixels as read back hold alpha in the top byte, then red, green and blue. The canvas's own
    // colour setters take transparency instead of alpha, where 0 is opaque.
    constexpr uint32_t BLACK    = 0xff000000u;
    constexpr uint32_t WHITE    = 0xffffffffu;
    constexpr uint32_t RED      = 0xffff0000u;
    constexpr uint32_t GREEN    = 0xff00ff00u;
    constexpr uint32_t BLUE     = 0xff0000ffu;

    // The stride is in bytes and may be larger than four times the width, so rows are found
    // through it. memcpy reads the value without asking for an aligned uint32_t pointer.
    uint32_t pixel(const canvas_data_t *d, size_t x, size_t y)
    {
        uint32_t v;
        memcpy(&v, d->pixels + y * d->stride + x * sizeof(uint32_t), sizeof(v));
        return v;
    }

    // Counts exact matches over the whole surface; together with a check of single pixels, an
    // exact count shows that nothing else was painted in that colour.
    size_t count(const canvas_data_t *d, uint32_t value)
    {
        size_t n = 0;
        for (size_t y = 0; y < d->height; ++y)
            for (size_t x = 0; x < d->width; ++x)
                n += (pixel(d, x, y) == value) ? 1 : 0;
        return n;
    }

    // The drawing operations a canvas without a drawing context ignores.
    void draw_everything(ICanvas &c)
    {
        float x[] = { 1, 10, 10 }, y[] = { 1, 1, 10 };
        c.set_color_rgb(0xffffff);
        c.set_line_width(2);
        c.paint();
        c.line(0, 0, 10, 10);
        c.draw_lines(x, y, 3);
        c.draw_poly(x, y, 3, Color(1.0f, 0.0f, 0.0f), Color(0.0f, 1.0f, 0.0f));
        c.circle(5, 5, 4);
        c.radial_gradient(5, 5, Color(1.0f, 1.0f, 1.0f), Color(0.0f, 0.0f, 0.0f), 4);
    }
}

TEST(CairoCanvas, NewDrawingIsBlack)
{
    CairoCanvas c;
    EXPECT_EQ(c.width(), 0u);
    ASSERT_TRUE(c.init(128, 128));
    EXPECT_EQ(c.width(), 128u);
    EXPECT_EQ(c.height(), 128u);
    canvas_data_t *d = c.get_data();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->width, 128u);
    EXPECT_EQ(d->height, 128u);
    // 128 pixels of 4 bytes make 512; cairo may pad rows beyond that.
    EXPECT_GE(d->stride, 512u);
    EXPECT_EQ(count(d, BLACK), 128u * 128u);
}

TEST(CairoCanvas, SizeHeldWhileDrawingOpen)
{
    CairoCanvas c;
    ASSERT_TRUE(c.init(128, 128));
    // Succeeds but does not resize: the drawing opened by the first init() goes on at 128 by 128.
    ASSERT_TRUE(c.init(64, 64));
    canvas_data_t *d = c.get_data();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->width, 128u);
    EXPECT_EQ(d->height, 128u);

    // After get_data a new size rebuilds the surface.
    ASSERT_TRUE(c.init(32, 16));
    d = c.get_data();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->width, 32u);
    EXPECT_EQ(d->height, 16u);
    EXPECT_EQ(count(d, BLACK), 32u * 16u);
}

TEST(CairoCanvas, FinishWithoutDrawingKeepsLaterDrawings)
{
    // The LV2 adapter finishes every request, also one whose drawing broke
    // off before init.
    CairoCanvas c;
    ASSERT_TRUE(c.init(8, 8));
    ASSERT_NE(c.get_data(), nullptr);
    // Finishes once more with no drawing open. The next init() and paint() must work as if this
    // call had not happened.
    c.get_data();

    ASSERT_TRUE(c.init(8, 8));
    c.set_color_rgb(0xff0000);
    c.paint();
    canvas_data_t *d = c.get_data();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(count(d, RED), 64u);
}

TEST(CairoCanvas, AntiAliasingReportsPrevious)
{
    CairoCanvas c;
    EXPECT_FALSE(c.set_anti_aliasing(true));    // no context yet
    ASSERT_TRUE(c.init(8, 8));
    // Each call returns the setting before it, so every expected value below is the argument of
    // the previous call.
    EXPECT_FALSE(c.set_anti_aliasing(true));
    EXPECT_TRUE(c.set_anti_aliasing(true));
    EXPECT_TRUE(c.set_anti_aliasing(false));
    EXPECT_FALSE(c.set_anti_aliasing(false));
    // get_data restores the state init saved: anti-aliasing off again.
    ASSERT_NE(c.get_data(), nullptr);
    // The last call left it off anyway, so the next line shows that a new drawing starts with
    // anti-aliasing off.
    ASSERT_TRUE(c.init(8, 8));
    EXPECT_FALSE(c.set_anti_aliasing(false));
}

TEST(CairoCanvas, PaintAndColourConversions)
{
    // Painted over the opaque black background: a transparency of 128/255
    // is cairo alpha 127/255, which leaves red at 127 (128 would mean the
    // transparency was taken as alpha).
    static const struct { const char *what; uint32_t expected; void (*set)(ICanvas &); } cases[] =
    {
        { "rgb",    RED,            [](ICanvas &c) { c.set_color_rgb(0xff0000); } },
        { "rgb+a",  0xff7f0000u,    [](ICanvas &c) { c.set_color_rgb(0xff0000, 128.0f / 255.0f); } },
        { "argb",   0xff7f0000u,    [](ICanvas &c) { c.set_color_argb(0x80ff0000u); } },
        { "argb 0", BLUE,           [](ICanvas &c) { c.set_color_argb(0x000000ffu); } },
        { "argb ff", BLACK,         [](ICanvas &c) { c.set_color_argb(0xffffffffu); } },
        { "color",  GREEN,          [](ICanvas &c) { c.set_color(Color(0.0f, 1.0f, 0.0f)); } },
        { "floats", WHITE,          [](ICanvas &c) { c.set_color(1.0f, 1.0f, 1.0f, 0.0f); } },
    };
    // Each colour gets a new canvas, so a half transparent one is always blended over black and
    // not over the case before. "argb ff" is fully transparent and leaves that black unchanged.
    for (const auto &tc: cases)
    {
        CairoCanvas c;
        ASSERT_TRUE(c.init(4, 4));
        tc.set(c);
        c.paint();
        canvas_data_t *d = c.get_data();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(count(d, tc.expected), 16u) << tc.what << std::hex << " " << pixel(d, 0, 0);
    }
}

TEST(CairoCanvas, LineAndPolylineHitKnownPixels)
{
    CairoCanvas c;
    ASSERT_TRUE(c.init(16, 16));
    c.set_color_rgb(0xffffff);
    c.set_line_width(1.0f);
    // A horizontal line through pixel centres of row 4, columns 2 to 11.
    c.line(2.0f, 4.5f, 12.0f, 4.5f);
    // Width 1 around x = 14.5 covers exactly column 14. From y = 6 to 16 that is rows 6 to 15, ten
    // pixels, like the ten of the white line.
    float x[] = { 14.5f, 14.5f }, y[] = { 6.0f, 16.0f };
    // Applies to what is drawn from here on; the white line is already on the surface.
    c.set_color_rgb(0x0000ff);
    c.draw_lines(x, y, 2);
    canvas_data_t *d = c.get_data();
    ASSERT_NE(d, nullptr);

    for (size_t i = 0; i < 16; ++i)
    {
        EXPECT_EQ(pixel(d, i, 4), ((i >= 2) && (i < 12)) ? WHITE : BLACK) << i;
        EXPECT_EQ(pixel(d, 14, i), (i >= 6) ? BLUE : BLACK) << i;
    }
    EXPECT_EQ(count(d, WHITE), 10u);
    EXPECT_EQ(count(d, BLUE), 10u);
}

TEST(CairoCanvas, PolygonFilledAndOutlined)
{
    CairoCanvas c;
    ASSERT_TRUE(c.init(20, 20));
    c.set_line_width(1.0f);
    // A square from (4,4) to (16,16): a red outline of one pixel around a
    // green interior.
    float x[] = { 4.5f, 15.5f, 15.5f, 4.5f }, y[] = { 4.5f, 4.5f, 15.5f, 15.5f };
    // The one pixel wide stroke centred on 4.5 and 15.5 fills rows and columns 4 and 15. That
    // leaves 5 to 14 for the fill, the 10 by 10 green pixels counted below.
    c.draw_poly(x, y, 4, Color(1.0f, 0.0f, 0.0f), Color(0.0f, 1.0f, 0.0f));
    // The current colour is left at the stroke colour.
    c.circle(1, 1, 1);
    canvas_data_t *d = c.get_data();
    ASSERT_NE(d, nullptr);

    EXPECT_EQ(pixel(d, 10, 10), GREEN);
    EXPECT_EQ(pixel(d, 5, 5), GREEN);
    EXPECT_EQ(pixel(d, 4, 10), RED);
    EXPECT_EQ(pixel(d, 15, 10), RED);
    EXPECT_EQ(pixel(d, 10, 4), RED);
    EXPECT_EQ(pixel(d, 10, 15), RED);
    EXPECT_EQ(pixel(d, 2, 10), BLACK);
    EXPECT_EQ(pixel(d, 17, 17), BLACK);
    EXPECT_EQ(count(d, GREEN), 10u * 10u);
    // The small circle was drawn without setting a colour. The centre of pixel (0,0) is about 0.71
    // from (1,1), inside radius 1, so it shows the stroke colour left behind.
    EXPECT_EQ(pixel(d, 0, 0), RED);
}

TEST(CairoCanvas, OnePointDrawsNothing)
{
    CairoCanvas c;
    ASSERT_TRUE(c.init(8, 8));
    c.set_color_rgb(0xffffff);
    c.set_line_width(4.0f);
    // A single point has no segment to draw. The width of 4 would make a stray dot easy to see.
    float x[] = { 4.0f }, y[] = { 4.0f };
    c.draw_lines(x, y, 1);
    c.draw_poly(x, y, 1, Color(1.0f, 1.0f, 1.0f), Color(1.0f, 1.0f, 1.0f));
    c.draw_lines(x, y, 0);
    canvas_data_t *d = c.get_data();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(count(d, BLACK), 64u);
}

TEST(CairoCanvas, CircleCoversItsDisc)
{
    CairoCanvas c;
    ASSERT_TRUE(c.init(32, 32));
    c.set_color_rgb(0xffffff);
    c.circle(16, 16, 8);
    canvas_data_t *d = c.get_data();
    ASSERT_NE(d, nullptr);

    // Without anti-aliasing a pixel is white when its centre is inside.
    size_t inside = 0;
    for (size_t y = 0; y < 32; ++y)
        for (size_t x = 0; x < 32; ++x)
        {
            // Distances are measured from the pixel's centre, hence the 0.5.
            const double dx = x + 0.5 - 16.0, dy = y + 0.5 - 16.0;
            const double r2 = dx * dx + dy * dy;
            // Pixels between 7.5 and 8.5 from the centre are left unchecked, since rounding at the
            // edge decides them; the total below limits how far they can stray.
            if (r2 < 7.5 * 7.5)
            {
                EXPECT_EQ(pixel(d, x, y), WHITE) << x << "," << y;
            }
            else if (r2 > 8.5 * 8.5)
            {
                EXPECT_EQ(pixel(d, x, y), BLACK) << x << "," << y;
            }
            inside += (pixel(d, x, y) == WHITE) ? 1 : 0;
        }
    // Close to pi * r^2.
    EXPECT_NEAR(double(inside), 3.14159 * 64.0, 12.0);
}

TEST(CairoCanvas, RadialGradientFromCentre)
{
    CairoCanvas c;
    ASSERT_TRUE(c.init(41, 41));
    c.radial_gradient(20, 20, Color(1.0f, 1.0f, 1.0f), Color(0.0f, 0.0f, 1.0f), 20);
    canvas_data_t *d = c.get_data();
    ASSERT_NE(d, nullptr);

    // Red falls from the centre to the rim; blue stays full inside; the
    // corners lie outside the disc.
    const uint32_t centre = pixel(d, 20, 20);
    // Ten of the twenty units from the centre, so red has fallen to about half, 127.5.
    const uint32_t mid    = pixel(d, 30, 20);
    // At 19 of 20 about 5 percent of the red is left, some 13, well under the limit of 0x18 (24).
    const uint32_t rim    = pixel(d, 39, 20);
    EXPECT_GE((centre >> 16) & 0xff, 0xf0u);
    EXPECT_NEAR(double((mid >> 16) & 0xff), 255.0 * 0.5, 16.0);
    EXPECT_LE((rim >> 16) & 0xff, 0x18u);
    EXPECT_EQ(mid & 0xff, 0xffu);
    EXPECT_EQ(pixel(d, 0, 0), BLACK);
}

TEST(CairoCanvas, NothingWithoutContext)
{
    CairoCanvas c;
    draw_everything(c);
    EXPECT_EQ(c.get_data(), nullptr);

    // A size cairo cannot create fails init; drawing is then ignored.
    EXPECT_FALSE(c.init(1u << 20, 1u << 20));
    draw_everything(c);
    EXPECT_EQ(c.get_data(), nullptr);

    // destroy() forgets everything; the canvas can start again.
    ASSERT_TRUE(c.init(4, 4));
    c.destroy();
    // The size is forgotten along with the drawing, so the canvas is back in the state of a new
    // one.
    EXPECT_EQ(c.width(), 0u);
    EXPECT_EQ(c.get_data(), nullptr);
    ASSERT_TRUE(c.init(4, 4));
    EXPECT_NE(c.get_data(), nullptr);
}

TEST(ICanvasBase, DoesNothing)
{
    ICanvas c;
    // The base reports success but creates nothing: the size stays 0, so a true from init() alone
    // does not mean there is a surface.
    EXPECT_TRUE(c.init(10, 10));
    EXPECT_EQ(c.width(), 0u);
    draw_everything(c);
    EXPECT_FALSE(c.set_anti_aliasing(true));
    c.destroy();
    EXPECT_EQ(c.height(), 0u);
}
