// The graph's canvas draws with cairo alone: the y axis points up from the
// middle, fills and gradients keep their transparency, texts are centred
// on their point, and without an image every operation does nothing.
#include <gtest/gtest.h>

#include <stdint.h>
#include <algorithm>
#include <core/color.h>
#include <ui/graph/graph.h>
#include <ui/gtk2/gtk2_canvas.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            struct rgba_t { int r, g, b; };

            // A canvas of 101 x 81 (objects see 97 x 77 after the padding 2),
            // cleared to black, and the image it gives when copied out.
            struct CanvasScene
            {
                IGraph              graph;
                Gtk2Canvas          canvas;
                cairo_surface_t    *out = nullptr;

                CanvasScene(): canvas(&graph)
                {
                    canvas.resize(101, 81, 2);
                    canvas.set_color_rgb(0.0f, 0.0f, 0.0f);
                    canvas.clear();
                }

                ~CanvasScene()
                {
                    if (out != nullptr)
                        cairo_surface_destroy(out);
                }

                void copy()
                {
                    if (out != nullptr)
                        cairo_surface_destroy(out);
                    out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 101, 81);
                    cairo_t *cr = cairo_create(out);
                    canvas.draw(cr, 0, 0);
                    cairo_destroy(cr);
                    cairo_surface_flush(out);
                }

                // The pixel at graph coordinates (x right, y up from the middle).
                rgba_t at(int x, int y)
                {
                    int px = 50 + x, py = 40 - y;
                    const uint8_t *row = cairo_image_surface_get_data(out) + py * cairo_image_surface_get_stride(out);
                    uint32_t v = reinterpret_cast<const uint32_t *>(row)[px];
                    return rgba_t{ int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff) };
                }
            };
        }

        TEST(Gtk2Canvas, SizeSeenByTheObjectsAndKeptWhileUnchanged)
        {
            CanvasScene s;
            ASSERT_TRUE(s.canvas.valid());
            EXPECT_EQ(s.canvas.width(), 97);
            EXPECT_EQ(s.canvas.height(), 77);
            EXPECT_EQ(s.canvas.left(), -48);
            EXPECT_EQ(s.canvas.top(), 38);

            // The same size keeps the image and what it shows.
            s.canvas.set_color_rgb(1.0f, 0.0f, 0.0f);
            s.canvas.circle(0, 0, 5);
            s.canvas.resize(101, 81, 2);
            s.copy();
            EXPECT_EQ(s.at(0, 0).r, 255);
            // Another size starts a new, empty one.
            s.canvas.resize(60, 40, 0);
            EXPECT_EQ(s.canvas.width(), 60);
        }

        TEST(Gtk2Canvas, YPointsUp)
        {
            CanvasScene s;
            s.canvas.set_color_rgb(0.0f, 1.0f, 0.0f);
            s.canvas.set_line_width(1);
            s.canvas.move_to(10, 5);
            s.canvas.line_to(10, 30);
            s.canvas.stroke();
            s.canvas.set_color_rgb(0.0f, 0.0f, 1.0f);
            s.canvas.circle(-20, -20, 3);
            s.copy();
            int line = std::max(s.at(10, 20).g, s.at(9, 20).g);
            EXPECT_EQ(line, 255);
            EXPECT_EQ(s.at(10, -20).g, 0);
            EXPECT_EQ(s.at(-20, -20).b, 255);
            EXPECT_EQ(s.at(-20, 20).b, 0);
        }

        TEST(Gtk2Canvas, PolygonFillKeepsItsTransparency)
        {
            CanvasScene s;
            float x[] = { -30, 30, 30, -30 }, y[] = { -20, -20, 20, 20 };
            Color outline(1.0f, 1.0f, 1.0f), fill(1.0f, 0.0f, 0.0f);
            fill.alpha(0.5f);
            s.canvas.set_line_width(1);
            s.canvas.draw_poly(x, y, 4, outline, fill);
            s.copy();
            EXPECT_NEAR(s.at(0, 0).r, 128, 2);     // half the red over black
            EXPECT_EQ(s.at(0, 0).g, 0);
            EXPECT_EQ(s.at(0, -35).r, 0);          // outside
            // The outline, opaque white, along the bottom edge.
            EXPECT_EQ(std::max({ s.at(0, -19).g, s.at(0, -20).g, s.at(0, -21).g }), 255);

            // One point is no polygon.
            CanvasScene one;
            one.canvas.draw_poly(x, y, 1, outline, fill);
            one.copy();
            EXPECT_EQ(one.at(-30, -20).r, 0);
        }

        TEST(Gtk2Canvas, RadialGradientFromInnerToOuter)
        {
            CanvasScene s;
            Color inner(0.0f, 1.0f, 0.0f), outer(0.0f, 1.0f, 0.0f);
            outer.alpha(1.0f);      // fully transparent at the rim
            s.canvas.radial_gradient(0, 0, inner, outer, 20);
            s.copy();
            EXPECT_GE(s.at(0, 0).g, 240);
            EXPECT_NEAR(s.at(10, 0).g, 128, 8);
            EXPECT_LE(s.at(19, 0).g, 20);
            EXPECT_EQ(s.at(25, 0).g, 0);
        }

        // Centred on its point whatever the font: the lit pixels of a text
        // spread evenly around it.
        TEST(Gtk2Canvas, TextCentredOnItsPoint)
        {
            CanvasScene s;
            s.canvas.set_color_rgb(1.0f, 1.0f, 1.0f);
            s.canvas.out_text(5, -4, 0.0f, 0.0f, 12.0f, "HHHH");
            s.copy();
            int x0 = 1000, x1 = -1000, y0 = 1000, y1 = -1000;
            for (int y = -38; y <= 38; ++y)
                for (int x = -48; x <= 48; ++x)
                    if (s.at(x, y).r > 128)
                    {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
            ASSERT_LT(x0, x1);
            EXPECT_NEAR((x0 + x1) / 2.0, 5.0, 2.0);
            EXPECT_NEAR((y0 + y1) / 2.0, -4.0, 2.0);
        }

        TEST(Gtk2Canvas, WithoutAnImageNothingHappens)
        {
            IGraph graph;
            Gtk2Canvas canvas(&graph);
            EXPECT_FALSE(canvas.valid());
            EXPECT_FALSE(canvas.set_anti_aliasing(true));
            canvas.resize(0, 10, 0);        // nothing to draw on
            EXPECT_FALSE(canvas.valid());
            float x[] = { 0, 1 }, y[] = { 0, 1 };
            canvas.draw_lines(x, y, 2);
            canvas.circle(0, 0, 3);
            canvas.out_text(0, 0, 0, 0, 10, "x");
            canvas.clear();

            canvas.resize(10, 10, 0);
            ASSERT_TRUE(canvas.valid());
            EXPECT_FALSE(canvas.set_anti_aliasing(true));
            EXPECT_TRUE(canvas.set_anti_aliasing(false));
            canvas.drop_canvas();
            EXPECT_FALSE(canvas.valid());
        }
    }
}
