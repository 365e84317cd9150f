// The LED: lit exactly while its port's value equals its key, seen in the
// pixels of the lamp.
#include <string>
#include <gtest/gtest.h>
#include <core/color.h>
#include <ui/gtk2/support/control_ports.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // Size 8: the widget asks for 16 x 16; lamp of radius 4 at (8, 8).
            const int SIDE = 16, CENTRE = 8;

            // Requests the redraw first and then runs the pending events, because GTK 2 paints
            // from its event loop. Call it after a port change and before taking a Snapshot, or
            // the pixels may still show the earlier state.
            void refresh(Gtk2Editor &ed)
            {
                ed.ui->redraw();
                pump_events();
            }

            // The lamp's green channel at its centre, and at the edge of the
            // glow that only a lit lamp has.
            struct lamp_t { rgb_t centre, glow; };

            // Samples (7, 9), inside the lamp, and (13, 8), five pixels right of the centre and so
            // outside the radius of 4. The coordinates are fixed for size 8; a lamp of another
            // size needs its own points.
            lamp_t look(Gtk2Widget *led)
            {
                Snapshot s(led->widget());
                return lamp_t{ s.at(CENTRE - 1, CENTRE + 1), s.at(CENTRE + 5, CENTRE) };
            }
        }

        TEST(Gtk2Led, LitWhileThePortEqualsTheKey)
        {
            // A null key leaves the attribute out and tests the default of 1. The two values just
            // below 1 bracket the tolerance: a difference of 1e-4 counts as unequal, one of 5e-7
            // as equal. Floats just below 1 are about 6e-8 apart, so the smaller difference is not
            // lost in rounding.
            struct { const char *port; const char *key; float value; bool lit; } cases[] =
            {
                { "on",   nullptr, 1.0f,          true },
                { "on",   nullptr, 0.0f,          false },
                { "mode", "2",     2.0f,          true },
                { "mode", "2",     1.0f,          false },
                { "mode", "2",     3.0f,          false },
                { "on",   "1",     1.0f - 1e-4f,  false },
                { "on",   "1",     1.0f - 5e-7f,  true },
                { nullptr, nullptr, 0.0f,         false },  // no port: value 0, key 1
            };

            // Reference looks of a lit and of a dark lamp.
            lamp_t lit_look, dark_look;
            {
                Gtk2Editor ed(&control_test_metadata, false);
                ed.find("on")->setValue(1.0f);
                Gtk2Widget *lit = ed.create(W_LED, { { "id", "on" } });
                // Both lamps follow the same port at value 1; the key 0.5 does not match it, which
                // keeps this one dark beside the lit one.
                Gtk2Widget *dark = ed.create(W_LED, { { "id", "on" }, { "key", "0.5" } });
                ASSERT_NE(nullptr, dark);
                GtkWidget *box = gtk_hbox_new(FALSE, 0);
                // With expand and fill off, each lamp keeps the width it asked for, so the fixed
                // sample points fall on the same spots as in a window with one lamp.
                gtk_box_pack_start(GTK_BOX(box), lit->widget(), FALSE, FALSE, 0);
                gtk_box_pack_start(GTK_BOX(box), dark->widget(), FALSE, FALSE, 0);
                ed.show(box);
                ed.find("on")->notifyAll();
                refresh(ed);
                lit_look = look(lit);
                dark_look = look(dark);
                save_screenshot(box, "led_lit_and_dark");
            }
            // Green #00ff00 through the glass: far darker than the lit lamp,
            // and no glow beyond the lamp.
            Color bg;
            // The temporary editor lives until this statement ends, so bg is filled in while the
            // theme still exists.
            Gtk2Editor(&control_test_metadata, false).ui->theme().getColor(C_BACKGROUND, &bg);
            // These checks come before the cases because the cases compare against the two looks.
            // If lit and dark looked alike, each case would pass whatever the lamp did.
            ASSERT_GT(lit_look.centre.g, dark_look.centre.g + 80);
            ASSERT_GT(distance(lit_look.glow, to_rgb(bg.red(), bg.green(), bg.blue())), 20);
            ASSERT_EQ(to_rgb(bg.red(), bg.green(), bg.blue()), dark_look.glow);

            for (const auto &c: cases)
            {
                SCOPED_TRACE(std::string(c.port ? c.port : "(none)") + " = " + std::to_string(c.value) +
                             ", key " + (c.key ? c.key : "(default)"));
                // A new editor for each case keeps port values and widgets of one case from
                // reaching the next.
                Gtk2Editor ed(&control_test_metadata, false);
                attributes_t a;
                if (c.port != nullptr)
                {
                    ed.find(c.port)->setValue(c.value);
                    a.push_back({ "id", c.port });
                }
                if (c.key != nullptr)
                    a.push_back({ "key", c.key });
                Gtk2Widget *led = ed.create(W_LED, a);
                ASSERT_NE(nullptr, led);
                ed.show(led->widget());

                GtkAllocation al;
                gtk_widget_get_allocation(led->widget(), &al);
                // The sample points assume exactly this size; with another allocation the later
                // colour comparisons would read the wrong pixels.
                EXPECT_EQ(SIDE, al.width);
                EXPECT_EQ(SIDE, al.height);

                if (c.port != nullptr)
                    ed.find(c.port)->notifyAll();
                refresh(ed);
                lamp_t l = look(led);
                const lamp_t &want = (c.lit) ? lit_look : dark_look;
                // Exact equality is possible because the reference lamps have the same size,
                // colour and theme as this one.
                EXPECT_EQ(want.centre, l.centre);
                EXPECT_EQ(want.glow, l.glow);
            }
        }

        TEST(Gtk2Led, SizeAndColourFromTheLayout)
        {
            Gtk2Editor ed(&control_test_metadata, false);
            TestUIPort *on = ed.find("on");
            Gtk2Widget *led = ed.create(W_LED, { { "id", "on" }, { "size", "16" }, { "color", "#ff0000" } });
            ASSERT_NE(nullptr, led);
            ed.show(led->widget());
            refresh(ed);

            // The dark picture must be taken before the port goes to 1, as the later check
            // measures the rise in red between the two. The width is twice the size attribute: 16
            // gives 32.
            Snapshot dark(led->widget());
            EXPECT_EQ(32, dark.width());
            on->setValue(1.0f);
            on->notifyAll();
            refresh(ed);
            Snapshot lit(led->widget());
            // Red lamp: the red channel rises, green and blue stay low off the highlight.
            EXPECT_GT(lit.at(12, 20).r, dark.at(12, 20).r + 80);
            EXPECT_LT(lit.at(12, 20).g, 200);
            lit.save("led_red_16");
        }

        TEST(Gtk2Led, ColourFollowsItsComponentPort)
        {
            Gtk2Editor ed(&control_test_metadata, false);
            // Two ports drive this lamp: "mode" decides whether it is lit, against the default key
            // 1, while "on" supplies the saturation of its colour.
            Gtk2Widget *led = ed.create(W_LED, { { "id", "mode" }, { "sat_id", "on" } });
            ASSERT_NE(nullptr, led);
            ed.show(led->widget());
            ed.find("mode")->notifyAll();       // 1: lit

            TestUIPort *sat = ed.find("on");
            sat->setValue(0.0f);
            sat->notifyAll();
            refresh(ed);
            rgb_t grey = look(led).centre;
            // Saturation 0 takes the hue away, so the three channels must match exactly although
            // the lamp is lit.
            EXPECT_EQ(grey.r, grey.g);
            EXPECT_EQ(grey.g, grey.b);

            sat->setValue(1.0f);
            sat->notifyAll();
            refresh(ed);
            rgb_t green = look(led).centre;
            // Full saturation brings the green back without the widget being created again, which
            // shows that the colour follows the port while the lamp is on display.
            EXPECT_GT(green.g, green.r + 40);
        }
    }
}
