// The push button under real X events: press, move and release tables on
// boolean, trigger and enumeration ports with the value after every step,
// its size and its lit look.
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
            // The button (side 18) centred in a 40 x 40 allocation: its square
            // spans 11 .. 29 both ways.
            const int SIDE = 40;
            // Positions used for both x and y. 20 is the middle of the button's square; 3 lies
            // outside the square but inside the 40 x 40 widget, so the widget still receives the
            // events and has to do the hit test itself.
            const int IN = 20, OUT = 3;

            enum step_kind_t { PRESS, MOVE, RELEASE };

            struct step_t
            {
                step_kind_t     kind;
                int             x, y;       // a release happens where the pointer already is
                int             button;
                float           value;      // port value after the step
                size_t          writes;     // writes so far
            };

            // One run of pointer steps on a button bound to the named port, beginning at the given
            // port value.
            struct button_case_t
            {
                const char         *what;
                const char         *port;
                float               start;
                std::vector<step_t> steps;
            };

            // The single x serves as both coordinates, so the pointer moves along the diagonal.
            // The last two arguments are the value and the total number of writes expected once
            // the step is done.
            step_t press(int x, int b, float v, size_t n)   { return step_t{ PRESS, x, x, b, v, n }; }
            step_t move(int x, float v, size_t n)           { return step_t{ MOVE, x, x, 0, v, n }; }
            step_t release(int x, int b, float v, size_t n) { return step_t{ RELEASE, x, x, b, v, n }; }

            // Lets a button go where the pointer is, with no motion event
            // before the release.
            bool release_here(int button)
            {
                // Sends only the button-up. A helper that takes coordinates could move the pointer
                // first, and that motion would hide whether the release works from the state left
                // by earlier events.
                bool done = run_xdotool({ "mouseup", std::to_string(button) });
                pump_events();
                return done;
            }

            // Brings the picture up to date in two steps: redraw() passes queued requests on to
            // the widgets, and pump_events() then lets the resulting exposes run. In the other
            // order the exposes would still be pending on return.
            void refresh(Gtk2Editor &ed)
            {
                ed.ui->redraw();
                pump_events();
            }

            // Creates, shows and paints a button. A side of 0 sets no size request, so the button
            // gets the size it asks for. Returns null if the button could not be created.
            Gtk2Widget *show_button(Gtk2Editor &ed, const attributes_t &attributes, int side = SIDE)
            {
                Gtk2Widget *b = ed.create(W_BUTTON, attributes);
                if (b == nullptr)
                    return nullptr;
                if (side > 0)
                    gtk_widget_set_size_request(b->widget(), side, side);
                ed.show(b->widget());
                refresh(ed);
                return b;
            }
        }

        TEST(Gtk2Button, PressAndReleaseTables)
        {
            // A boolean or enumeration port changes on a release inside the square, a trigger on
            // the press and again on letting go. The write count catches what the value alone
            // would miss, such as a write that repeats the old value. The enumerations wrap to
            // their first item: "mode" goes from 3 to 0, and "shifted", which begins at 2, goes
            // from 5 to 2.
            const std::vector<button_case_t> cases =
            {
                { "boolean: three clicks", "on", 0.0f, {
                    press(IN, 1, 0.0f, 0), release(IN, 1, 1.0f, 1),
                    press(IN, 1, 1.0f, 1), release(IN, 1, 0.0f, 2),
                    press(IN, 1, 0.0f, 2), release(IN, 1, 1.0f, 3) } },
                { "boolean: press, leave, release", "on", 0.0f, {
                    press(IN, 1, 0.0f, 0), move(OUT, 0.0f, 0), release(OUT, 1, 0.0f, 0) } },
                { "boolean: press, leave, come back, release", "on", 0.0f, {
                    press(IN, 1, 0.0f, 0), move(OUT, 0.0f, 0), move(IN + 2, 0.0f, 0), release(IN + 2, 1, 1.0f, 1) } },
                { "boolean: press outside, move on, release", "on", 0.0f, {
                    press(OUT, 1, 0.0f, 0), move(IN, 0.0f, 0), release(IN, 1, 0.0f, 0),
                    press(IN, 1, 0.0f, 0), release(IN, 1, 1.0f, 1) } },
                { "boolean: right button", "on", 0.0f, {
                    press(IN, 3, 0.0f, 0), release(IN, 3, 0.0f, 0) } },
                { "boolean: left, right, right up, left up", "on", 0.0f, {
                    press(IN, 1, 0.0f, 0), press(IN, 3, 0.0f, 0), release(IN, 3, 0.0f, 0), release(IN, 1, 1.0f, 1) } },
                { "boolean: left, right, leave, right up, left up", "on", 0.0f, {
                    press(IN, 1, 0.0f, 0), press(IN, 3, 0.0f, 0), move(OUT, 0.0f, 0),
                    release(OUT, 3, 0.0f, 0), release(OUT, 1, 0.0f, 0) } },
                { "trigger: press and release", "clear", 0.0f, {
                    press(IN, 1, 1.0f, 1), release(IN, 1, 0.0f, 2),
                    press(IN, 1, 1.0f, 3), release(IN, 1, 0.0f, 4) } },
                { "trigger: leaving lets go at once", "clear", 0.0f, {
                    press(IN, 1, 1.0f, 1), move(OUT, 0.0f, 2), move(IN, 1.0f, 3), release(IN, 1, 0.0f, 4) } },
                { "trigger: a second button lets go", "clear", 0.0f, {
                    press(IN, 1, 1.0f, 1), press(IN, 3, 0.0f, 2), release(IN, 3, 1.0f, 3), release(IN, 1, 0.0f, 4) } },
                { "trigger: pressed outside with another button first", "clear", 0.0f, {
                    press(OUT, 3, 0.0f, 0), press(OUT, 1, 0.0f, 0), move(IN, 0.0f, 0),
                    release(IN, 3, 0.0f, 0), release(IN, 1, 0.0f, 0),
                    press(IN, 1, 1.0f, 1), release(IN, 1, 0.0f, 2) } },
                { "enumeration: clicks step and wrap", "mode", 1.0f, {
                    press(IN, 1, 1.0f, 0), release(IN, 1, 2.0f, 1),
                    press(IN, 1, 2.0f, 1), release(IN, 1, 3.0f, 2),
                    press(IN, 1, 3.0f, 2), release(IN, 1, 0.0f, 3),
                    press(IN, 1, 0.0f, 3), release(IN, 1, 1.0f, 4) } },
                { "enumeration from 2: wraps to its first item", "shifted", 4.0f, {
                    press(IN, 1, 4.0f, 0), release(IN, 1, 5.0f, 1),
                    press(IN, 1, 5.0f, 1), release(IN, 1, 2.0f, 2) } },
            };

            for (const button_case_t &c: cases)
            {
                SCOPED_TRACE(std::string(c.port) + ": " + c.what);
                // Declared before the editor and so destroyed after it. If an assertion leaves the
                // test before unbind(), the port still does not outlive its listener.
                CountingListener writes;
                Gtk2Editor ed(&control_test_metadata, false);
                TestUIPort *port = ed.find(c.port);
                // Set before the button exists, so there is nobody to notify yet.
                port->setValue(c.start);
                Gtk2Widget *b = show_button(ed, { { "id", c.port } });
                ASSERT_NE(nullptr, b);
                // Bound only after the button is shown, so the count starts at zero and covers
                // just the steps below.
                port->bind(&writes);

                for (size_t i = 0; i < c.steps.size(); ++i)
                {
                    SCOPED_TRACE("step " + std::to_string(i));
                    const step_t &s = c.steps[i];
                    if (s.kind == PRESS)
                        ASSERT_TRUE(pointer_press(b->widget(), s.x, s.y, s.button));
                    else if (s.kind == MOVE)
                        ASSERT_TRUE(pointer_move(b->widget(), s.x, s.y));
                    else
                        ASSERT_TRUE(release_here(s.button));
                    // An exact comparison is fine here, as the expected values are small whole
                    // numbers.
                    EXPECT_EQ(s.value, port->value);
                    EXPECT_EQ(s.writes, writes.seen.size());
                }
                port->unbind(&writes);
            }
        }

        TEST(Gtk2Button, AsksForItsSizeAndAMarginForTheGlow)
        {
            // Expected side of the whole widget. Without the LED an 18 pixel button asks for 2
            // more pixels, which gives 20. With it the margin depends on the size: 18 becomes 24,
            // and 12 becomes 17.
            struct { const char *size; const char *led; int side; } cases[] =
            {
                { "18", "false", 20 },
                { "18", "true",  24 },
                { "12", "true",  17 },
                { "16", "true",  22 },
            };
            for (const auto &c: cases)
            {
                SCOPED_TRACE(std::string("size ") + c.size + ", led " + c.led);
                Gtk2Editor ed(&control_test_metadata, false);
                // The final 0 leaves out the size request, as a forced 40 x 40 would hide what the
                // button asks for.
                Gtk2Widget *b = show_button(ed, { { "id", "on" }, { "size", c.size }, { "led", c.led } }, 0);
                ASSERT_NE(nullptr, b);
                GtkAllocation a;
                gtk_widget_get_allocation(b->widget(), &a);
                EXPECT_EQ(c.side, a.width);
                EXPECT_EQ(c.side, a.height);
            }
        }

        // The face's centre: brighter when lit, for each kind of port, in LED
        // style; a trigger port glows only while held, an enumeration never.
        TEST(Gtk2Button, LitWhileOnOrHeld)
        {
            Gtk2Editor ed(&control_test_metadata, false);
            const attributes_t led = { { "led", "true" }, { "color", "#00ff00" } };
            // The three buttons share style and colour and differ only in their port, so their
            // pixels can be compared with each other directly.
            attributes_t on = led, clear = led, mode = led;
            on.push_back({ "id", "on" });
            clear.push_back({ "id", "clear" });
            mode.push_back({ "id", "mode" });
            Gtk2Widget *b_on = ed.create(W_BUTTON, on);
            Gtk2Widget *b_clear = ed.create(W_BUTTON, clear);
            Gtk2Widget *b_mode = ed.create(W_BUTTON, mode);
            ASSERT_NE(nullptr, b_mode);
            GtkWidget *box = gtk_hbox_new(FALSE, 8);
            for (Gtk2Widget *b: { b_on, b_clear, b_mode })
            {
                // Together with the packing below, which neither expands nor fills, this keeps
                // each button at 40 x 40, so IN and rim mean the same place in all three.
                gtk_widget_set_size_request(b->widget(), SIDE, SIDE);
                gtk_box_pack_start(GTK_BOX(box), b->widget(), FALSE, FALSE, 0);
            }
            ed.show(box);
            refresh(ed);

            // A point of the glow just outside the face's rim, and the lens.
            auto green = [](GtkWidget *w, int x, int y) { Snapshot s(w); return s.at(x, y).g; };
            // 20 - 10 = 10, one pixel outside the square that begins at 11.
            const int rim = IN - 10;     // the black rim around the face
            // Reference values of the unlit button, taken before any port changes. The colour is
            // pure green, so the green channel is the one that shows the light.
            int off_lens = green(b_on->widget(), IN, IN);
            int off_glow = green(b_on->widget(), IN, rim);
            save_screenshot(box, "button_led_off");

            ed.find("on")->setValue(1.0f);
            ed.find("on")->notifyAll();
            // A value other than zero, which would light the button if it were treated like the
            // boolean port.
            ed.find("mode")->setValue(3.0f);
            ed.find("mode")->notifyAll();
            refresh(ed);
            // Asks for a clear rise instead of an exact shade, so small changes to the drawing do
            // not break the test.
            EXPECT_GT(green(b_on->widget(), IN, IN), off_lens + 40);
            EXPECT_GT(green(b_on->widget(), IN, rim), off_glow + 20);
            // The enumeration button still matches the unlit reference exactly, although its port
            // is now at 3.
            EXPECT_EQ(off_lens, green(b_mode->widget(), IN, IN));

            // The trigger while held: drawn lit, then dark again.
            EXPECT_EQ(off_lens, green(b_clear->widget(), IN, IN));
            // Press only, so that the picture can be taken while the button is held.
            ASSERT_TRUE(pointer_press(b_clear->widget(), IN, IN, 1));
            refresh(ed);
            EXPECT_GT(green(b_clear->widget(), IN, rim), off_glow + 20);
            save_screenshot(box, "button_led_on");
            ASSERT_TRUE(pointer_release(b_clear->widget(), IN, IN, 1));
            refresh(ed);
            // Back to the exact unlit value, so nothing of the glow is left in the cached surface.
            EXPECT_EQ(off_glow, green(b_clear->widget(), IN, rim));
        }

        // A button without an id has no port to write to, but its own state still follows the
        // click, and the change remains visible after the release.
        TEST(Gtk2Button, WithoutPortAClickOnlyChangesTheLook)
        {
            Gtk2Editor ed(&control_test_metadata, false);
            Gtk2Widget *b = show_button(ed, { { "led", "true" } });
            ASSERT_NE(nullptr, b);
            // Taken before the click as the only reference; the test asks for a difference and not
            // for a particular shade.
            int before = Snapshot(b->widget()).at(IN, IN).g;
            ASSERT_TRUE(pointer_click(b->widget(), IN, IN, 1));
            refresh(ed);
            EXPECT_NE(before, Snapshot(b->widget()).at(IN, IN).g);
            // Each port of the editor must still hold the start value from its metadata, so the
            // click has not reached a port by mistake.
            for (TestUIPort *p: ed.ports)
                EXPECT_EQ(p->metadata()->start, p->value);
        }
    }
}
