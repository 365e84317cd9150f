// The switch under real X events: press, move and release sequences with
// the values they write, its size by orientation and its look.
#include <string>
#include <vector>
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
            // Defaults (size 24, border 8, aspect sqrt 2), horizontal: a body
            // of 54 x 44 whose lever spans (9, 9) to (45, 35).
            const int WIDTH = 54, HEIGHT = 44;

            enum step_kind_t { PRESS, MOVE, RELEASE };

            // One pointer event in widget coordinates. Moves carry button 0, which the playing
            // loop does not use.
            struct step_t
            {
                step_kind_t     kind;
                int             x, y;
                int             button;
            };

            // One scenario: the port starts at "start", the steps are played in order, and then
            // the port's value and the number of notifications are compared.
            struct switch_case_t
            {
                const char         *what;
                // Passed on as the "invert" attribute. It alters the look, while a click still
                // flips the port between 0 and 1.
                bool                invert;
                float               start;
                std::vector<step_t> steps;
                float               expected;
                // Tells an ignored click from one that switched twice and ended at the start value
                // again.
                size_t              writes;
            };

            // The centre of the body: 54 / 2 and 44 / 2.
            const int IN_X = 27, IN_Y = 22;     // on the lever
            // Both lie before 9, where the lever starts. Combined with IN_Y, OUT_X gives (3, 22),
            // a frame point level with the lever's middle.
            const int OUT_X = 3, OUT_Y = 3;     // on the frame

            step_t press(int x, int y, int button = 1)      { return step_t{ PRESS, x, y, button }; }
            step_t move(int x, int y)                       { return step_t{ MOVE, x, y, 0 }; }
            step_t release(int x, int y, int button = 1)    { return step_t{ RELEASE, x, y, button }; }

            // The redraw comes first, so that drawing it queues is handled by the pump before a
            // test reads pixels.
            void refresh(Gtk2Editor &ed)
            {
                ed.ui->redraw();
                pump_events();
            }

            // A switch on the port "on" with the attributes, shown alone.
            Gtk2Widget *show_switch(Gtk2Editor &ed, const attributes_t &attributes)
            {
                // Null is passed on instead of asserted, because a gtest ASSERT can only leave a
                // function returning void.
                Gtk2Widget *sw = ed.create(W_SWITCH, attributes);
                if (sw == nullptr)
                    return nullptr;
                ed.show(sw->widget());
                // The port is not read at binding: the first notification shows it.
                ed.find("on")->notifyAll();
                refresh(ed);
                return sw;
            }

            // The window has no size set and holds only this widget, so the allocation shows the
            // size the widget asked for.
            void allocation(Gtk2Widget *w, int &width, int &height)
            {
                GtkAllocation a;
                gtk_widget_get_allocation(w->widget(), &a);
                width   = a.width;
                height  = a.height;
            }

            // True when both widgets show the same pixels.
            bool same_pixels(GtkWidget *a, GtkWidget *b)
            {
                // Validity is checked first: two failed snapshots are both 0 x 0 and would
                // otherwise pass as equal. The comparison is exact, without tolerance.
                Snapshot sa(a), sb(b);
                if ((!sa.valid()) || (!sb.valid()) || (sa.width() != sb.width()) || (sa.height() != sb.height()))
                    return false;
                for (int y = 0; y < sa.height(); ++y)
                    for (int x = 0; x < sa.width(); ++x)
                        if (sa.at(x, y) != sb.at(x, y))
                            return false;
                return true;
            }
        }

        TEST(Gtk2Switch, PressAndReleaseSequences)
        {
            // The table pins one rule: the value flips once when the left button went down on the
            // lever and comes up over it with no other button held. Leaving the lever in between
            // does no harm: (27, 22) to (3, 22) to (32, 22) still switches, as 32 lies within 9 to
            // 45. A right button still down at the left release cancels the click, while one
            // released earlier does not.
            const std::vector<switch_case_t> cases =
            {
                { "click on the lever", false, 0.0f,
                  { press(IN_X, IN_Y), release(IN_X, IN_Y) }, 1.0f, 1 },
                { "click on the lever when on", false, 1.0f,
                  { press(IN_X, IN_Y), release(IN_X, IN_Y) }, 0.0f, 1 },
                { "press on the lever, release on the frame", false, 0.0f,
                  { press(IN_X, IN_Y), move(OUT_X, IN_Y), release(OUT_X, IN_Y) }, 0.0f, 0 },
                { "out and back in before the release", false, 0.0f,
                  { press(IN_X, IN_Y), move(OUT_X, IN_Y), move(IN_X + 5, IN_Y), release(IN_X + 5, IN_Y) }, 1.0f, 1 },
                { "left, right, left up, right up", false, 0.0f,
                  { press(IN_X, IN_Y), press(IN_X, IN_Y, 3), release(IN_X, IN_Y, 1), release(IN_X, IN_Y, 3) }, 0.0f, 0 },
                { "left, right, right up, left up: the left button alone again", false, 0.0f,
                  { press(IN_X, IN_Y), press(IN_X, IN_Y, 3), release(IN_X, IN_Y, 3), release(IN_X, IN_Y, 1) }, 1.0f, 1 },
                { "right click on the lever", false, 0.0f,
                  { press(IN_X, IN_Y, 3), release(IN_X, IN_Y, 3) }, 0.0f, 0 },
                { "click on the frame", false, 0.0f,
                  { press(OUT_X, OUT_Y), release(OUT_X, OUT_Y) }, 0.0f, 0 },
                { "click outside the body", false, 1.0f,
                  { press(WIDTH - 1, HEIGHT - 1), release(WIDTH - 1, HEIGHT - 1) }, 1.0f, 0 },
                { "inverted, click when on", true, 1.0f,
                  { press(IN_X, IN_Y), release(IN_X, IN_Y) }, 0.0f, 1 },
                { "inverted, click when off", true, 0.0f,
                  { press(IN_X, IN_Y), release(IN_X, IN_Y) }, 1.0f, 1 },
            };

            for (const switch_case_t &c: cases)
            {
                SCOPED_TRACE(c.what);
                // Declared before the editor and so destroyed after it: when an ASSERT returns
                // early and skips unbind(), the port still goes before its listener.
                CountingListener writes;
                Gtk2Editor ed(&control_test_metadata, false);
                TestUIPort *port = ed.find("on");
                // Set before the switch exists, so the first notification in show_switch() already
                // shows the start position.
                port->setValue(c.start);
                Gtk2Widget *sw = show_switch(ed, { { "id", "on" }, { "invert", c.invert ? "true" : "false" } });
                ASSERT_NE(nullptr, sw);
                int w, h;
                allocation(sw, w, h);
                // The step coordinates hold only for this geometry, so a wrong size ends the test
                // here instead of causing misleading click failures.
                ASSERT_EQ(WIDTH, w);
                ASSERT_EQ(HEIGHT, h);

                // Bound only now, because the notification sent by show_switch() would otherwise
                // be counted as a write.
                port->bind(&writes);
                // Each call pumps the events, so the switch has handled one step before the next
                // is sent. Held buttons persist in the server between the steps.
                for (const step_t &s: c.steps)
                {
                    if (s.kind == PRESS)
                        ASSERT_TRUE(pointer_press(sw->widget(), s.x, s.y, s.button));
                    else if (s.kind == MOVE)
                        ASSERT_TRUE(pointer_move(sw->widget(), s.x, s.y));
                    else
                        ASSERT_TRUE(pointer_release(sw->widget(), s.x, s.y, s.button));
                }
                // Exact comparison is fine here, as 0 and 1 have exact float values.
                EXPECT_EQ(c.expected, port->value);
                EXPECT_EQ(c.writes, writes.seen.size());
                port->unbind(&writes);
            }
        }

        TEST(Gtk2Switch, SizeFollowsOrientationAndBorder)
        {
            // Odd angles swap width and height. A border of 8 adds 18 to both dimensions, 9 a
            // side: 36 + 18 = 54 and 26 + 18 = 44. A border of 0 leaves the bare 36 x 26.
            struct { const char *angle; const char *border; int w, h; } cases[] =
            {
                { "0", "8", 54, 44 },
                { "1", "8", 44, 54 },
                { "2", "8", 54, 44 },
                { "3", "8", 44, 54 },
                { "0", "0", 36, 26 },
                { "1", "0", 26, 36 },
            };
            for (const auto &c: cases)
            {
                SCOPED_TRACE(std::string("angle ") + c.angle + ", border " + c.border);
                Gtk2Editor ed(&control_test_metadata, false);
                Gtk2Widget *sw = show_switch(ed, { { "id", "on" }, { "angle", c.angle }, { "border", c.border } });
                ASSERT_NE(nullptr, sw);
                int w, h;
                allocation(sw, w, h);
                EXPECT_EQ(c.w, w);
                EXPECT_EQ(c.h, h);

                // Without a frame the hole shows around the lever's edge.
                if (std::string(c.border) == "0")
                {
                    // The expected colour comes from the theme, so the check survives a change of
                    // palette.
                    Color hole;
                    ed.ui->theme().getColor(C_HOLE, &hole);
                    Snapshot shot(sw->widget());
                    // Opposite corners are tested, so a lever shifted towards either one shows.
                    // to_rgb() applies the server's truncation, which makes exact equality
                    // possible.
                    EXPECT_EQ(to_rgb(hole.red(), hole.green(), hole.blue()), shot.at(0, 0));
                    EXPECT_EQ(to_rgb(hole.red(), hole.green(), hole.blue()), shot.at(w - 1, h - 1));
                }
            }
        }

        // A light lever and light marks, so that both show in the pixels.
        const attributes_t LIGHT = { { "color", "#808080" }, { "text_color", "#ffffff" } };

        // A switch on "on" with the port at v, in a window of its own.
        struct LoneSwitch
        {
            // Its window lives as long as this object, so pictures must be taken before the object
            // goes out of scope.
            Gtk2Editor      ed;
            Gtk2Widget     *sw;

            // Windows side by side, so that none hides another's pixels.
            LoneSwitch(int place, float v, attributes_t attributes):
                ed(&control_test_metadata, false)
            {
                // Before the switch is shown, so that the notification in show_switch() carries v.
                ed.find("on")->setValue(v);
                // The list was passed by value, so appending leaves the caller's attributes
                // unchanged.
                attributes.insert(attributes.end(), LIGHT.begin(), LIGHT.end());
                attributes.push_back({ "id", "on" });
                sw = show_switch(ed, attributes);
                // Places are 100 pixels apart, more than the 54 pixels of the widest switch here,
                // so places 0, 1 and 2 do not overlap. The pump afterwards lets uncovered areas be
                // redrawn before a snapshot.
                gtk_window_move(GTK_WINDOW(ed.window), 100 * place, 100);
                pump_events();
            }
        };

        TEST(Gtk2Switch, NegativeAnglesDrawLikeTheirPositiveOrientation)
        {
            // Each pair differs by a full turn of four steps: -1 + 4 = 3, and so on to -4 + 4 = 0.
            // The C++ remainder alone would not do, since -1 % 4 stays -1.
            struct { const char *negative, *positive; } cases[] = { { "-1", "3" }, { "-2", "2" }, { "-3", "1" }, { "-4", "0" } };
            for (const auto &c: cases)
            {
                // Both positions are compared, as a wrong orientation might show in only one of
                // them.
                for (float v: { 0.0f, 1.0f })
                {
                    SCOPED_TRACE(std::string("angle ") + c.negative + ", value " + std::to_string(v));
                    // Both switches exist at once, each in its own place, because same_pixels()
                    // reads the two from the screen.
                    LoneSwitch neg(0, v, { { "angle", c.negative } });
                    LoneSwitch pos(1, v, { { "angle", c.positive } });
                    ASSERT_NE(nullptr, neg.sw);
                    ASSERT_NE(nullptr, pos.sw);
                    EXPECT_TRUE(same_pixels(neg.sw->widget(), pos.sw->widget()));
                    // Angle and value are both in the name, as in switch_angle_-1_0, so no case
                    // overwrites another's picture.
                    save_screenshot(neg.sw->widget(), std::string("switch_angle_") + c.negative + "_" + std::to_string(int(v)));
                }
            }
        }

        TEST(Gtk2Switch, InvertedSwitchShowsTheOtherPosition)
        {
            for (float v: { 0.0f, 1.0f })
            {
                SCOPED_TRACE(v);
                LoneSwitch inverted(0, v, { { "invert", "true" } });
                // The plain switch at the opposite value: an inverted one at 0 has to look like
                // this one at 1.
                LoneSwitch other(1, 1.0f - v, {});
                LoneSwitch same(2, v, {});
                ASSERT_NE(nullptr, inverted.sw);
                EXPECT_TRUE(same_pixels(inverted.sw->widget(), other.sw->widget()));
                // Guards the check above, which would also pass if the switch drew both positions
                // alike.
                EXPECT_FALSE(same_pixels(inverted.sw->widget(), same.sw->widget()));
                save_screenshot(inverted.sw->widget(), std::string("switch_inverted_") + std::to_string(int(v)));
                save_screenshot(same.sw->widget(), std::string("switch_plain_") + std::to_string(int(v)));
            }
        }

        TEST(Gtk2Switch, WithoutPortAClickOnlyChangesTheLook)
        {
            Gtk2Editor ed(&control_test_metadata, false);
            attributes_t a = LIGHT;
            // An id outside the port list leaves the switch without a port to write to.
            a.push_back({ "id", "no_such_port" });
            // Made directly, since show_switch() binds to "on" and notifies that port.
            Gtk2Widget *sw = ed.create(W_SWITCH, a);
            ASSERT_NE(nullptr, sw);
            ed.show(sw->widget());
            refresh(ed);
            // Reads the pixels now; the later click does not change this copy.
            Snapshot before(sw->widget());
            ASSERT_TRUE(pointer_click(sw->widget(), IN_X, IN_Y, 1));
            refresh(ed);
            Snapshot after(sw->widget());
            // The point (17, 22) lies in the left part of the lever, ten pixels from its centre,
            // where the two positions have to differ.
            EXPECT_NE(before.at(IN_X - 10, IN_Y), after.at(IN_X - 10, IN_Y));
            // The test sets no port itself, so a value other than the metadata's start would mean
            // that the click was written somewhere.
            for (TestUIPort *p: ed.ports)
                EXPECT_EQ(p->metadata()->start, p->value);
        }
    }
}
