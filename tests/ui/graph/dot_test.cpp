/*
 * Drives a graph dot with drawn frames and mouse events, then checks the canvas calls, the
 * returned flags and the port values. On this canvas a port value times 100 is the coordinate. A
 * press within 8 pixels opens a drag and keeps the values of that moment, which a second button or
 * a return to the press position brings back, so the calls must come as press, motion, release. A
 * left drag takes the value under the pointer, a right drag a tenth of the pointer's way from the
 * press.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits.h>
#include <math.h>
#include <ui/graph/dot.h>
#include <ui/graph/mouse_codes.h>
#include <ui/graph/graph_fixture.h>

namespace urx
{
    using test::GraphEditor;
    using test::attributes_t;

    namespace
    {
        // An editable dot on the plane of the fixture at hp 0.5, vp 0.25:
        // the canvas point (50, 25), drawn once so that it knows where it is.
        struct DotScene
        {
            GraphEditor     e;
            Dot            *dot;
            test::CountingListener  hp_seen, vp_seen;

            explicit DotScene(const attributes_t &extra = {}, bool editable = true)
            {
                e.ui->theme().addColor("graph_mesh", "#ff0000");
                e.add_plane();
                attributes_t atts = { { "hpos_id", "hp" }, { "vpos_id", "vp" }, { "scroll_id", "lin" } };
                if (editable)
                    atts.push_back({ "editable", "true" });
                // Appended last, so an attribute given by a test overrides the same one set above,
                // as the wheel test does with scroll_id.
                atts.insert(atts.end(), extra.begin(), extra.end());
                dot = e.add<Dot>(atts);
                e.redraw();
                // Bound only after the first drawing, so the recorders see just what the test
                // itself causes.
                e.port("hp")->bind(&hp_seen);
                e.port("vp")->bind(&vp_seen);
            }

            float hp() const { return e.control("hp")->value; }
            float vp() const { return e.control("vp")->value; }
        };

        // Answered by a press that starts a drag, by the motions of that drag and on entering an
        // editable dot.
        const size_t REDRAW_CAPTURE = MOUSE_REDRAW | MOUSE_CAPTURE;
    }

    TEST(Dot, TakesItsPortValuesAndFollowsThem)
    {
        DotScene s;
        auto circles = s.e.redraw().of("circle");
        ASSERT_FALSE(circles.empty());
        EXPECT_EQ(circles.back().args, (std::vector<float>{ 50, 25, 3 }));

        // Cleared, so that the count covers the port change alone and not the setup.
        s.e.graph.redraws = 0;
        s.e.change("vp", -0.5f);
        EXPECT_EQ(s.e.graph.redraws, 1);
        circles = s.e.redraw().of("circle");
        EXPECT_EQ(circles.back().args, (std::vector<float>{ 50, -50, 3 }));
    }

    TEST(Dot, DrawsGlowRingAndCore)
    {
        // An empty gradient means no glow, and ring 0 means no ring. The glow radius is the
        // border, plus the padding while hovered: 6 + 1 = 7 in the custom row, where the ring
        // takes the size of 2 and the core stays at 3. A border of 0 removes only the glow.
        struct { const char *why; attributes_t atts; bool editable; bool hover;
                 std::vector<float> gradient; float ring; } cases[] =
        {
            { "editable",           {},                             true,  false, { 50, 25, 12 }, 4 },
            { "editable, hovered",  {},                             true,  true,  { 50, 25, 16 }, 4 },
            { "custom glow",        { { "border", "6" }, { "padding", "1" }, { "size", "2" } },
                                                                    true,  true,  { 50, 25, 7 },  2 },
            { "no glow",            { { "border", "0" } },          true,  false, {},             4 },
            { "led",                { { "led", "true" } },          false, false, { 50, 25, 12 }, 4 },
            { "led without glow",   { { "led", "1" }, { "border", "0" } },
                                                                    false, false, {},             4 },
            { "plain",              {},                             false, false, {},             0 },
        };
        for (const auto &c: cases)
        {
            DotScene s(c.atts, c.editable);
            // Hovering is remembered state, so the pointer has to reach the dot before the frame
            // that is checked.
            if (c.hover)
                s.dot->motion(50, 25, 0);
            test::RecordingCanvas &canvas = s.e.redraw();

            auto gradients  = canvas.of("gradient");
            auto circles    = canvas.of("circle");
            ASSERT_EQ(gradients.size(), c.gradient.empty() ? 0u : 1u) << c.why;
            if (!c.gradient.empty())
            {
                EXPECT_EQ(gradients[0].args, c.gradient) << c.why;
                EXPECT_TRUE(gradients[0].aa) << c.why;
                EXPECT_FLOAT_EQ(gradients[0].c1.red(), 1) << c.why;
                EXPECT_EQ(gradients[0].c1.alpha(), 0) << c.why;
                EXPECT_EQ(gradients[0].c2.alpha(), 0.9f) << c.why;
            }
            ASSERT_EQ(circles.size(), (c.ring > 0) ? 2u : 1u) << c.why;
            if (c.ring > 0)
            {
                EXPECT_EQ(circles[0].args, (std::vector<float>{ 50, 25, c.ring })) << c.why;
                // No red, green or blue: the ring is black although the theme colour is red.
                EXPECT_FLOAT_EQ(circles[0].c1.red() + circles[0].c1.green() + circles[0].c1.blue(), 0) << c.why;
                // The led keeps smoothing for its ring; an editable dot not.
                EXPECT_EQ(circles[0].aa, !c.editable) << c.why;
            }
            EXPECT_EQ(circles.back().args, (std::vector<float>{ 50, 25, 3 })) << c.why;
            EXPECT_FLOAT_EQ(circles.back().c1.red(), 1) << c.why;
            EXPECT_FALSE(canvas.set_anti_aliasing(false)) << c.why;
        }
    }

    TEST(Dot, PressStartsADragOnlyWithinEightPixels)
    {
        // The edge itself counts: 8 pixels give 64, while 9 give 81. In a 32-bit long, 65536
        // squared is 2^32, which would wrap to 0 and pass for a press on the very centre.
        struct { long x, y; size_t button; size_t result; } cases[] =
        {
            { 58, 25, MCB_LEFT,  REDRAW_CAPTURE },
            { 50, 17, MCB_RIGHT, REDRAW_CAPTURE },
            { 59, 25, MCB_LEFT,  0 },
            { 56, 31, MCB_LEFT,  0 },                // 6 and 6: 72 > 64
            // Distances whose square or difference wraps a 32-bit long.
            { 50 + 65536, 25, MCB_LEFT, 0 },
            { 50, 25 - 65536, MCB_LEFT, 0 },
            { 50 + 46341, 25 + 46341, MCB_LEFT, 0 },
            { LONG_MAX, 25, MCB_LEFT, 0 },
            { 50, LONG_MIN, MCB_LEFT, 0 },
        };
        for (const auto &c: cases)
        {
            DotScene s;
            EXPECT_EQ(s.dot->button_press(c.x, c.y, 0, c.button), c.result) << c.x << ", " << c.y;
            if (c.result == 0)
            {
                // A miss must not write to the port, not even the value it already has.
                EXPECT_TRUE(s.hp_seen.seen.empty());
            }
        }
    }

    TEST(Dot, LeftDragFollowsThePointer)
    {
        DotScene s;
        // At the press point itself the values of the press stay exact.
        EXPECT_EQ(s.dot->button_press(52, 25, MCF_LEFT, MCB_LEFT), REDRAW_CAPTURE);
        EXPECT_EQ(s.hp(), 0.5f);
        EXPECT_EQ(s.vp(), 0.25f);

        // The values are those under the pointer itself, 62 / 100 and 35 / 100; the 2 pixels by
        // which the press missed the centre are not kept.
        EXPECT_EQ(s.dot->motion(62, 35, MCF_LEFT), REDRAW_CAPTURE);
        EXPECT_FLOAT_EQ(s.hp(), 0.62f);
        EXPECT_FLOAT_EQ(s.vp(), 0.35f);

        // The release ends the capture; the pointer has left the dot.
        const size_t r = s.dot->button_release(72, 45, MCF_LEFT, MCB_LEFT);
        EXPECT_EQ(r & MOUSE_CAPTURE, 0u);
        EXPECT_NE(r & MOUSE_REDRAW, 0u);
        // The release position counts as a last motion: 72 / 100 and 45 / 100.
        EXPECT_FLOAT_EQ(s.hp(), 0.72f);
        EXPECT_FLOAT_EQ(s.vp(), 0.45f);

        // Once released, motion moves nothing.
        s.dot->motion(90, 90, 0);
        EXPECT_FLOAT_EQ(s.hp(), 0.72f);
        EXPECT_EQ(s.dot->button_release(90, 90, 0, MCB_LEFT), 0u);
    }

    TEST(Dot, RightDragIsTenTimesFiner)
    {
        DotScene s;
        s.dot->button_press(50, 25, MCF_RIGHT, MCB_RIGHT);
        s.dot->motion(70, 5, MCF_RIGHT);
        EXPECT_FLOAT_EQ(s.hp(), 0.52f);
        EXPECT_FLOAT_EQ(s.vp(), 0.23f);
        s.dot->button_release(80, 25, MCF_RIGHT, MCB_RIGHT);
        // Measured from the press, not from the last motion: (80 - 50) / 10 = 3, so 0.53. The
        // pointer is back at the y of the press, which restores 0.25 exactly.
        EXPECT_FLOAT_EQ(s.hp(), 0.53f);
        EXPECT_EQ(s.vp(), 0.25f);

        // The next left drag runs at full speed again.
        s.e.redraw();
        s.dot->button_press(53, 25, MCF_LEFT, MCB_LEFT);
        s.dot->motion(63, 25, MCF_LEFT);
        EXPECT_FLOAT_EQ(s.hp(), 0.63f);
    }

    TEST(Dot, FineDragToTheEndsOfALongStaysInRange)
    {
        // A tenth of the way from the press to LONG_MAX or LONG_MIN: the
        // difference of the two longs would wrap.
        struct { long x, y; } cases[] = { { LONG_MAX, 25 }, { LONG_MIN, 25 }, { 50, LONG_MAX }, { 50, LONG_MIN } };
        for (const auto &c: cases)
        {
            DotScene s;
            s.dot->button_press(50, 25, MCF_RIGHT, MCB_RIGHT);
            s.dot->motion(c.x, c.y, MCF_RIGHT);
            EXPECT_TRUE(std::isfinite(s.hp()) && std::isfinite(s.vp())) << c.x << ", " << c.y;
            // A wrapped difference would flip the sign, so the direction is checked too. In the
            // rows that move y both comparisons are false, so hp must still be exactly 0.5.
            EXPECT_EQ(s.hp() > 0.5f, c.x == LONG_MAX) << c.x;
            EXPECT_EQ(s.hp() < 0.5f, c.x == LONG_MIN) << c.x;
        }
    }

    TEST(Dot, SecondButtonPutsTheValuesBack)
    {
        DotScene s;
        s.dot->button_press(50, 25, 0, MCB_RIGHT);
        s.dot->motion(70, 25, MCF_RIGHT);
        EXPECT_FLOAT_EQ(s.hp(), 0.52f);

        // The second button suspends the drag: the values of the press return, and motion changes
        // nothing while both are held.
        EXPECT_EQ(s.dot->button_press(70, 25, MCF_RIGHT, MCB_LEFT), REDRAW_CAPTURE);
        EXPECT_EQ(s.hp(), 0.5f);
        EXPECT_EQ(s.dot->motion(90, 45, MCF_RIGHT | MCF_LEFT), REDRAW_CAPTURE);
        EXPECT_EQ(s.hp(), 0.5f);
        EXPECT_EQ(s.vp(), 0.25f);

        // Releasing the second button lets the drag go on.
        EXPECT_EQ(s.dot->button_release(90, 25, MCF_RIGHT | MCF_LEFT, MCB_LEFT), REDRAW_CAPTURE);
        // The drag resumes from the first press: 90 - 50 = 40, a tenth is 4, so 0.54.
        EXPECT_FLOAT_EQ(s.hp(), 0.54f);
        s.dot->button_release(100, 25, MCF_RIGHT, MCB_RIGHT);
        EXPECT_FLOAT_EQ(s.hp(), 0.55f);
    }

    TEST(Dot, ReleasingTheFirstButtonKeepsTheCancel)
    {
        DotScene s;
        s.dot->button_press(50, 25, 0, MCB_LEFT);
        s.dot->motion(70, 25, MCF_LEFT);
        s.dot->button_press(70, 25, MCF_LEFT, MCB_RIGHT);
        // The first button goes up while the second is held. Following the pointer again here
        // would give 0.8 and 0.35; the cancel must hold until both are up.
        s.dot->button_release(80, 35, MCF_LEFT | MCF_RIGHT, MCB_LEFT);
        EXPECT_EQ(s.hp(), 0.5f);
        s.dot->button_release(80, 35, MCF_RIGHT, MCB_RIGHT);
        EXPECT_EQ(s.hp(), 0.5f);
        EXPECT_EQ(s.vp(), 0.25f);
    }

    TEST(Dot, ReturningToThePressCoordinateRestoresItExactly)
    {
        DotScene s;
        s.e.change("hp", 0.123456789f);
        s.e.redraw();
        const long x = 12;                          // 12.3456789 truncated
        // The value lies between pixels, so the pointer at 12 alone would give 0.12. With x back
        // at its press coordinate the stored value must return, while y, 15 pixels away, takes
        // 0.40.
        s.dot->button_press(x, 25, 0, MCB_LEFT);
        s.dot->motion(x + 30, 40, MCF_LEFT);
        s.dot->button_release(x, 40, MCF_LEFT, MCB_LEFT);
        EXPECT_EQ(s.hp(), 0.123456789f);
        EXPECT_FLOAT_EQ(s.vp(), 0.40f);
    }

    // Only left and right start a drag: another button must not write the
    // values of an earlier (or of no) press into the ports.
    TEST(Dot, OtherButtonsStartNoDrag)
    {
        for (size_t button: { size_t(MCB_MIDDLE), size_t(MCB_BUTTON4), size_t(MCB_NONE) })
        {
            DotScene s;
            EXPECT_EQ(s.dot->button_press(50, 25, 0, button) & MOUSE_CAPTURE, 0u) << button;
            EXPECT_EQ(s.dot->button_release(50, 25, 0, button), 0u) << button;

            // A finished left drag may leave its press values behind. The ports then move to -0.5,
            // so that a stale write by the other button would show.
            s.dot->button_press(50, 25, 0, MCB_LEFT);
            s.dot->button_release(60, 35, MCF_LEFT, MCB_LEFT);
            s.e.change("hp", -0.5f);
            s.e.change("vp", -0.5f);
            s.e.redraw();
            s.hp_seen.seen.clear();
            s.vp_seen.seen.clear();

            // The press falls on the dot's new place, (-50, -50), so it is refused for its button
            // and not for its distance.
            EXPECT_EQ(s.dot->button_press(-50, -50, 0, button) & MOUSE_CAPTURE, 0u) << button;
            s.dot->motion(-40, -40, 0);
            s.dot->button_release(-40, -40, 0, button);
            EXPECT_EQ(s.hp(), -0.5f) << button;
            EXPECT_EQ(s.vp(), -0.5f) << button;
            EXPECT_TRUE(s.hp_seen.seen.empty()) << button;
            EXPECT_TRUE(s.vp_seen.seen.empty()) << button;
        }
    }

    TEST(Dot, HoverLightsAnEditableDotAndKeepsTheCapture)
    {
        DotScene s;
        // A redraw is asked for only when the look changes, on entering and on leaving; the
        // capture lasts while the pointer stays on the dot.
        EXPECT_EQ(s.dot->motion(55, 25, 0), REDRAW_CAPTURE);        // entering
        EXPECT_EQ(s.dot->motion(54, 26, 0), size_t(MOUSE_CAPTURE)); // staying
        EXPECT_EQ(s.dot->motion(80, 25, 0), size_t(MOUSE_REDRAW));  // leaving
        EXPECT_EQ(s.dot->motion(81, 25, 0), 0u);

        // A hidden dot is never under the pointer.
        s.dot->set("visible", "false");
        EXPECT_EQ(s.dot->motion(50, 25, 0), 0u);
    }

    TEST(Dot, NotEditableIgnoresTheMouse)
    {
        for (bool led: { false, true })
        {
            DotScene s(attributes_t{ { "led", led ? "true" : "false" } }, false);
            EXPECT_EQ(s.dot->motion(50, 25, 0), 0u);
            EXPECT_EQ(s.dot->button_press(50, 25, 0, MCB_LEFT), 0u);
            EXPECT_EQ(s.dot->motion(60, 30, MCF_LEFT), 0u);
            EXPECT_EQ(s.dot->button_release(60, 30, MCF_LEFT, MCB_LEFT), 0u);
            EXPECT_EQ(s.dot->scroll(50, 25, 0, MCD_UP), 0u);
            EXPECT_EQ(s.hp(), 0.5f);
            // lin starts at 5, so the wheel had no effect although scroll_id is set.
            EXPECT_EQ(s.e.control("lin")->value, 5);
            // A led keeps its glow after the pointer passed.
            EXPECT_EQ(s.e.redraw().of("gradient").size(), led ? 1u : 0u);
        }
    }

    TEST(Dot, NoCanvasNoWrite)
    {
        DotScene s;
        // Without a canvas a pointer position cannot be turned into a value. The ports must stay
        // untouched, even by the values kept from the press.
        s.e.graph.has_canvas = false;
        s.dot->button_press(50, 25, 0, MCB_LEFT);
        s.dot->motion(70, 35, MCF_LEFT);
        s.dot->button_release(70, 35, MCF_LEFT, MCB_LEFT);
        EXPECT_EQ(s.hp(), 0.5f);
        EXPECT_TRUE(s.hp_seen.seen.empty());
    }

    TEST(Dot, WheelStepsFollowThePortScale)
    {
        // The decibel step is taken on value + 0.025, which keeps the logarithm finite at 0: 1.025
        // rises by 0.25 dB to about 1.055, and taking 0.025 off again leaves 1.03.
        const double gain_up = pow(10.0, (20 * log10(1.025) + 0.25) / 20) - 0.025;
        // A step is 1 on lin and 0.25 on the logarithmic scales; Shift makes it a tenth, but int
        // still moves by a whole 1. log adds 1 before its logarithm: e^(ln 10 + 0.25) is about
        // 12.84, less 1 is 11.84. neg mirrors that, so up leads away from 0. From 1.5, enum goes
        // down to 0, a whole number.
        struct { const char *port; float value; size_t state; size_t direction; double expected; } cases[] =
        {
            { "lin",  5,    0,          MCD_UP,    6 },
            { "lin",  5,    MCF_SHIFT,  MCD_UP,    5.1 },
            { "lin",  5,    0,          MCD_DOWN,  4 },
            { "gain", 1,    0,          MCD_UP,    gain_up },
            { "gain", 1,    MCF_SHIFT,  MCD_DOWN,  pow(10.0, (20 * log10(1.025) - 0.025) / 20) - 0.025 },
            { "db",   1,    0,          MCD_UP,    pow(10.0, (10 * log10(1.025) + 0.25) / 10) - 0.025 },
            { "log",  9,    0,          MCD_UP,    exp(log(10.0) + 0.25) - 1 },
            { "neg",  -9,   0,          MCD_UP,    -(exp(log(10.0) + 0.25) - 1) },
            { "int",  3,    MCF_SHIFT,  MCD_UP,    4 },
            { "enum", 1,    0,          MCD_UP,    2 },
            { "enum", 1.5f, 0,          MCD_DOWN,  0 },
            { "lin",  5,    0,          MCD_LEFT,  5 },
            { "lin",  5,    0,          MCD_NONE,  5 },
        };
        for (const auto &c: cases)
        {
            DotScene s(attributes_t{ { "scroll_id", c.port } });
            s.e.control(c.port)->value = c.value;
            test::CountingListener seen;
            s.e.port(c.port)->bind(&seen);

            const bool moves = (c.direction == MCD_UP) || (c.direction == MCD_DOWN);
            const size_t r = s.dot->scroll(50, 25, c.state, c.direction);
            // MOUSE_STOP marks a wheel event the dot has used, so a sideways or missing direction
            // must not set it.
            EXPECT_EQ(r & MOUSE_STOP, moves ? size_t(MOUSE_STOP) : 0u) << c.port;
            EXPECT_NE(r & MOUSE_REDRAW, 0u) << c.port;      // entering the dot, at least
            EXPECT_NEAR(s.e.control(c.port)->value, c.expected, 1e-5 * fabs(c.expected) + 1e-6) << c.port;
            EXPECT_EQ(seen.seen.size(), moves ? 1u : 0u) << c.port;
        }
        // A plain number checks the formula itself, which the cases above take for granted.
        EXPECT_NEAR(gain_up, 1.03, 0.005);
    }

    TEST(Dot, WheelAwayFromTheDotChangesNothing)
    {
        DotScene s;
        // 10 pixels off is outside the 8 that count as on the dot, the same reach as for a press.
        EXPECT_EQ(s.dot->scroll(60, 25, 0, MCD_UP), 0u);
        EXPECT_EQ(s.e.control("lin")->value, 5);
    }
}
