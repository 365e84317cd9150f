// The knob under real X events: drags of the cap, wheel steps, clicks and
// drags on the scale ring and double clicks, with the values they write
// worked out here from the mappings a knob promises.
#include <math.h>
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
            // A knob of the default size 24 asks for 44 x 44; the cap reaches
            // radius 13 from the centre, the scale ring spans radii 15 to 20.
            const int SIDE      = 44;
            // Points in these tests are widget pixels with y growing downward, so (22, 22) is the
            // middle of the cap.
            const int CENTRE    = SIDE / 2;
            // Rounding to whole pixels shifts a point by at most about 0.7, so a radius of 17
            // stays well within the ring's 15 to 20.
            const int RING      = 17;

            // Selects the branch in perform, and with it which fields of a case are read.
            enum action_t { DRAG, WHEEL, RING_CLICK, RING_DRAG, DOUBLE_CLICK };

            struct point_t { int x, y; };

            // One gesture on one port, built through the small helpers below so that the fields a
            // gesture does not use are filled in consistently.
            struct knob_case_t
            {
                // Shown with the port name in the trace of a failing case.
                const char     *what;
                // Id of a port in the control test metadata; the knob is bound to it and the
                // result is read from it.
                const char     *port;
                float           start;      // port value before the action
                action_t        action;
                int             button;     // DRAG: 1 coarse, 3 fine; WHEEL: 4 up, 5 down
                int             amount;     // DRAG: pixels upward; WHEEL: 1 with shift
                // A double click reads only from. Drags and wheel steps leave both points at zero,
                // since they act at the centre.
                point_t         from, to;   // RING_*: press and release points
                // Kept in double precision although the port holds a float; run_cases allows for
                // the difference.
                double          expected;
            };

            // The point of the ring at a compass-free angle: degrees
            // counter-clockwise from the right, as on paper.
            point_t ring_point(double degrees)
            {
                // The sine is subtracted because y grows downward on the screen. Ten degrees gives
                // offsets of 17 and 3 after rounding, so the point is (39, 19).
                double a = degrees * M_PI / 180.0;
                return point_t{ CENTRE + int(lround(RING * cos(a))), CENTRE - int(lround(RING * sin(a))) };
            }

            // Scale position of a point: the scale starts at 240 degrees (lower
            // left) and runs clockwise over 300 degrees to -60 (lower right);
            // the gap below maps to the nearer end.
            double scale_position(point_t p)
            {
                // Takes the rounded pixel, not the angle it was made from, because the knob sees
                // only the pixel: (39, 19) lies at 10.01 degrees rather than 10. The vertical
                // difference is flipped back to point upward.
                double dx = p.x - CENTRE, dy = CENTRE - p.y;
                double a = atan2(dy, dx) * 180.0 / M_PI;   // -180 .. 180
                // The gap is tested before the angle is unwrapped. The point 4 right of and 17
                // below the centre lies at about -77 degrees and gives 1; its mirror image at
                // about -103 gives 0.
                if ((a < -60.0) && (a > -120.0))
                    return (dx > 0.0) ? 1.0 : 0.0;
                // What remains below -60 is the lower left end of the scale, which atan2 reports
                // as negative: -150 becomes 210 and then t = 0.1.
                if (a < -60.0)
                    a += 360.0;                             // 180 .. 240
                // Clockwise travel lowers the angle, so 240 gives 0, the top at 90 gives 0.5 and
                // -60 gives 1.
                return (240.0 - a) / 300.0;
            }

            // Ring position to value for a linear port; t = 0 gives min and t = 1 gives max.
            double linear_at(double min, double max, double t)  { return min + (max - min) * t; }
            // For ports in whole steps the value is cut, not rounded: on 0 .. 3, t = 0.6 gives 1.8
            // and so item 1, and the last item needs the very end of the scale.
            double steps_at(double min, double max, double t)   { return trunc(min + (max - min) * t); }

            // Decibel and logarithmic ports share a scale of ln(x + 0.025).
            double log_at(double min, double max, double t)
            {
                // The offset keeps the logarithm finite for a minimum of 0. It is taken off again
                // at the end, so t = 0 and t = 1 still return min and max exactly up to rounding.
                double lo = log(min + 0.025), hi = log(max + 0.025);
                return exp(lo + (hi - lo) * t) - 0.025;
            }

            // A change of d decibels; k is 20 for amplitude, 10 for power.
            double db_step(double v, double k, double d)
            {
                // The decibels are added to v + 0.025, not to v: 0.2 dB on an amplitude of 1 gives
                // 1.025 x 1.02329 - 0.025 = 1.02388, a little more than the plain 1.02329. Because
                // of the offset a value of 0 can still be raised.
                return pow(10.0, (k * log10(v + 0.025) + d) / k) - 0.025;
            }

            // Steps on a logarithmic port use an offset of 1, unlike the 0.025 of its ring scale
            // in log_at. The result equals (1 + v) e^d - 1, so 20 with d = 0.05 becomes 21.077,
            // and 0 can still move.
            double log_step(double v, double d)                 { return exp(log(1.0 + v) + d) - 1.0; }
            // Models the stop at either end of the range.
            double clamp(double v, double lo, double hi)        { return (v < lo) ? lo : (v > hi) ? hi : v; }

            // Positive pixels mean upward, which raises the value; perform turns the sign round
            // for screen coordinates.
            knob_case_t drag(const char *what, const char *port, float start, int button, int pixels, double expected)
            {
                return knob_case_t{ what, port, start, DRAG, button, pixels, {}, {}, expected };
            }

            // Shift is stored in amount, because a wheel case is always a single click.
            knob_case_t wheel(const char *what, const char *port, float start, int button, bool shift, double expected)
            {
                return knob_case_t{ what, port, start, WHEEL, button, shift ? 1 : 0, {}, {}, expected };
            }

            // Press and release share one point, so the expected value comes from that position
            // alone and not from start.
            knob_case_t ring(const char *what, const char *port, float start, point_t at, double expected)
            {
                return knob_case_t{ what, port, start, RING_CLICK, 1, 0, at, at, expected };
            }

            // The expected value belongs to the release point; the press point only has to start
            // the drag on the ring.
            knob_case_t ring_drag(const char *what, const char *port, float start, point_t from, point_t to, double expected)
            {
                return knob_case_t{ what, port, start, RING_DRAG, 1, 0, from, to, expected };
            }

            // The point decides the outcome: on the cap the default returns, on the ring the
            // position counts as for a click.
            knob_case_t double_click(const char *what, const char *port, float start, point_t at, double expected)
            {
                return knob_case_t{ what, port, start, DOUBLE_CLICK, 1, 0, at, at, expected };
            }

            // Repaints what the widgets queued, as the root window's timer does.
            void refresh(Gtk2Editor &ed)
            {
                // Redrawing comes first, so that the events it raises are handled by pump_events
                // before the caller takes a snapshot.
                ed.ui->redraw();
                pump_events();
            }

            // Gives the screen position as text, because xdotool takes absolute coordinates as
            // command arguments.
            bool screen(GtkWidget *w, point_t p, std::string &x, std::string &y)
            {
                int sx, sy;
                screen_position(w, p.x, p.y, &sx, &sy);
                x = std::to_string(sx);
                y = std::to_string(sy);
                return true;
            }

            // Returns void because the ASSERT macros can only leave a function without a result.
            void perform(GtkWidget *w, const knob_case_t &c)
            {
                const point_t centre{ CENTRE, CENTRE };
                std::string x, y;
                switch (c.action)
                {
                    // Presses the middle of the cap, then moves by amount in a single motion. Long
                    // drags end above the widget (40 pixels up from 22 is y = -18) and still reach
                    // it, since the pressed button holds the pointer grab.
                    case DRAG:
                        ASSERT_TRUE(pointer_press(w, centre.x, centre.y, c.button));
                        ASSERT_TRUE(pointer_move(w, centre.x, centre.y - c.amount));
                        ASSERT_TRUE(pointer_release(w, centre.x, centre.y - c.amount, c.button));
                        break;
                    // X reports wheel steps as clicks of buttons 4 and 5 at the pointer, so the
                    // pointer is placed over the knob first.
                    case WHEEL:
                        screen(w, centre, x, y);
                        // Pressing shift, clicking and letting go are one xdotool run, so the key
                        // is held during the click and not left down for the next case.
                        if (c.amount != 0)
                            ASSERT_TRUE(run_xdotool({ "mousemove", x, y, "keydown", "shift",
                                                      "click", std::to_string(c.button), "keyup", "shift" }));
                        else
                            ASSERT_TRUE(run_xdotool({ "mousemove", x, y, "click", std::to_string(c.button) }));
                        // The xdotool command only injects the events; they must be handled here
                        // before run_cases reads the port.
                        pump_events();
                        break;
                    case RING_CLICK:
                        ASSERT_TRUE(pointer_click(w, c.from.x, c.from.y, 1));
                        break;
                    // The ring must keep following the pointer after the press: the value of the
                    // press point would fail the comparison.
                    case RING_DRAG:
                        ASSERT_TRUE(pointer_press(w, c.from.x, c.from.y, 1));
                        ASSERT_TRUE(pointer_move(w, c.to.x, c.to.y));
                        ASSERT_TRUE(pointer_release(w, c.to.x, c.to.y, 1));
                        break;
                    // Both clicks come from one command, 40 ms apart, so that starting a second
                    // process cannot stretch them beyond the double-click time.
                    case DOUBLE_CLICK:
                        screen(w, c.from, x, y);
                        ASSERT_TRUE(run_xdotool({ "mousemove", x, y, "click", "--repeat", "2", "--delay", "40", "1" }));
                        pump_events();
                        break;
                }
            }

            // Each case on a knob of its own, in a window of its own.
            void run_cases(const std::vector<knob_case_t> &cases)
            {
                for (const knob_case_t &c: cases)
                {
                    SCOPED_TRACE(std::string(c.port) + ": " + c.what);
                    Gtk2Editor ed(&control_test_metadata, false);
                    TestUIPort *port = ed.find(c.port);
                    ASSERT_NE(nullptr, port);
                    // The start value is in the port before the knob is created, so the knob
                    // begins from it.
                    port->setValue(c.start);
                    Gtk2Widget *knob = ed.create(W_KNOB, { { "id", c.port } });
                    ASSERT_NE(nullptr, knob);
                    ed.show(knob->widget());

                    // Every point is computed for a 44 x 44 widget, so another allocation would
                    // make the gesture miss its target; the case stops here instead.
                    GtkAllocation a;
                    gtk_widget_get_allocation(knob->widget(), &a);
                    ASSERT_EQ(SIDE, a.width);
                    ASSERT_EQ(SIDE, a.height);

                    perform(knob->widget(), c);
                    // The tolerance grows with the expected value, since a float keeps a fixed
                    // number of digits: 1e-5 up to 1, but 1e-3 at 100.
                    EXPECT_NEAR(c.expected, port->value, 1e-5 * fmax(1.0, fabs(c.expected)));
                }
            }
        }

        TEST(Gtk2Knob, LinearPort)
        {
            // -10 .. 10, step 0.05: a pixel is 10 steps, or 1 with the right button.
            const double lo = -10.0, hi = 10.0;
            const point_t p150 = ring_point(150.0), p30 = ring_point(30.0), p90 = ring_point(90.0);
            // Both points are about 17.5 from the centre, so they hit the ring inside its gap, on
            // either side of the vertical.
            const point_t gap_right{ CENTRE + 4, CENTRE + 17 }, gap_left{ CENTRE - 4, CENTRE + 17 };
            // Three pixels up give 1.5, and 30 pixels from 5 would give 20 and so stop at 10. The
            // ring case at the top starts from 3 because its expected value is 0, so that a click
            // without effect would be noticed.
            run_cases({
                drag("3 pixels up", "lin", 0.0f, 1, 3, 0.0 + 3 * 10 * 0.05),
                drag("4 pixels down", "lin", 0.0f, 1, -4, 0.0 - 4 * 10 * 0.05),
                drag("3 pixels up, fine", "lin", 0.0f, 3, 3, 0.0 + 3 * 1 * 0.05),
                drag("past the end", "lin", 5.0f, 1, 30, clamp(5.0 + 30 * 10 * 0.05, lo, hi)),
                wheel("wheel up", "lin", 1.0f, 4, false, 1.0 + 10 * 0.05),
                wheel("wheel down", "lin", 1.0f, 5, false, 1.0 - 10 * 0.05),
                wheel("wheel up with shift", "lin", 1.0f, 4, true, 1.0 + 1 * 0.05),
                ring("ring at 150 degrees", "lin", 0.0f, p150, linear_at(lo, hi, scale_position(p150))),
                ring("ring at 30 degrees", "lin", 0.0f, p30, linear_at(lo, hi, scale_position(p30))),
                ring("ring at the top", "lin", 3.0f, p90, linear_at(lo, hi, scale_position(p90))),
                ring("gap, right half", "lin", 0.0f, gap_right, hi),
                ring("gap, left half", "lin", 0.0f, gap_left, lo),
                ring_drag("ring dragged from 150 to 30 degrees", "lin", 0.0f, p150, p30,
                          linear_at(lo, hi, scale_position(p30))),
                double_click("double click on the cap", "lin", 7.0f, point_t{ CENTRE, CENTRE }, 0.0),
            });
        }

        TEST(Gtk2Knob, DecibelPort)
        {
            // Amplitude 0.00025 .. 15.84893 (-72 .. +24 dB), step 0.05 dB: a
            // pixel moves 1 step, or 0.1 with the right button.
            const double lo = 0.00025, hi = 15.84893;
            // Nominal positions 0.3 and about 0.77, one on each side of the middle of the scale.
            const point_t p150 = ring_point(150.0), p10 = ring_point(10.0);
            const point_t gap_right{ CENTRE + 4, CENTRE + 17 };
            // Drags and wheel steps use db_step while ring clicks use log_at. Forty pixels up from
            // 15 would be 2 dB and reach 18.9, beyond the maximum. The power port has a step of
            // 0.1 dB and divides by 10 instead of 20.
            run_cases({
                drag("4 pixels up", "level", 1.0f, 1, 4, db_step(1.0, 20.0, 4 * 1.0 * 0.05)),
                drag("4 pixels up, fine", "level", 1.0f, 3, 4, db_step(1.0, 20.0, 4 * 0.1 * 0.05)),
                drag("6 pixels down", "level", 0.5f, 1, -6, db_step(0.5, 20.0, -6 * 1.0 * 0.05)),
                drag("past the end", "level", 15.0f, 1, 40, hi),
                wheel("wheel down", "level", 1.0f, 5, false, db_step(1.0, 20.0, -1.0 * 0.05)),
                wheel("wheel up with shift", "level", 1.0f, 4, true, db_step(1.0, 20.0, 0.1 * 0.05)),
                wheel("power gain, wheel up", "power", 1.0f, 4, false, db_step(1.0, 10.0, 1.0 * 0.1)),
                ring("ring at 150 degrees", "level", 1.0f, p150, log_at(lo, hi, scale_position(p150))),
                ring("ring at 10 degrees", "level", 1.0f, p10, log_at(lo, hi, scale_position(p10))),
                ring("gap, right half", "level", 1.0f, gap_right, hi),
                double_click("double click on the cap", "level", 4.0f, point_t{ CENTRE, CENTRE }, 1.0),
            });
        }

        TEST(Gtk2Knob, LogarithmicPort)
        {
            // Milliseconds 0 .. 5000 on a logarithmic scale, step 0.01.
            const point_t p120 = ring_point(120.0);
            // The ring at 120 degrees is t = 0.4, nominally about 3.3 ms, where a linear scale
            // would give 2000. The drag and wheel cases go through log_step, whose offset differs
            // from the ring's.
            run_cases({
                drag("5 pixels up", "time", 20.0f, 1, 5, log_step(20.0, 5 * 1.0 * 0.01)),
                drag("5 pixels down, fine", "time", 20.0f, 3, -5, log_step(20.0, -5 * 0.1 * 0.01)),
                wheel("wheel up", "time", 100.0f, 4, false, log_step(100.0, 1.0 * 0.01)),
                ring("ring at 120 degrees", "time", 20.0f, p120, log_at(0.0, 5000.0, scale_position(p120))),
            });
        }

        // Scales that end at or below 0 run on ln(0.025 - x) mirrored, and
        // their steps mirror the ones above 0, so that up still raises.
        TEST(Gtk2Knob, ScalesEndingAtOrBelowZero)
        {
            // The ends are negated logarithms, so lo stays below hi and a larger t still means a
            // larger value. For -10 .. -1 they are about -2.305 and -0.025, and t = 0 gives -10
            // again.
            auto mirrored_at = [](double min, double max, double t) {
                double lo = -log(0.025 - min), hi = -log(0.025 - max);
                return 0.025 - exp(-(lo + (hi - lo) * t));
            };
            // Raising a negative value shrinks its magnitude, so d is subtracted: 0.1 dB of power
            // up from -0.5 turns 0.525 into 0.51305 and gives -0.48805.
            auto mirrored_db = [](double v, double k, double d) {
                return 0.025 - pow(10.0, (k * log10(0.025 - v) - d) / k);
            };
            // The mirror of log_step: from -5, a step of 0.01 gives 1 - 6 e^-0.01 = -4.9403.
            auto mirrored_log = [](double v, double d) { return 1.0 - exp(log(1.0 - v) - d); };
            const point_t p150 = ring_point(150.0), p30 = ring_point(30.0);
            // One port ends below 0 and the other at exactly 0, where only the 0.025 keeps the
            // logarithm finite. Drags down are included to show that the direction is not mirrored
            // along with the scale.
            run_cases({
                wheel("wheel up", "negative", -5.0f, 4, false, mirrored_log(-5.0, 1.0 * 0.01)),
                drag("8 pixels down", "negative", -5.0f, 1, -8, mirrored_log(-5.0, -8 * 1.0 * 0.01)),
                ring("ring at 150 degrees", "negative", -5.0f, p150, mirrored_at(-10.0, -1.0, scale_position(p150))),
                wheel("decibels, wheel up", "cut", -0.5f, 4, false, mirrored_db(-0.5, 10.0, 1.0 * 0.1)),
                ring("decibels, ring at 30 degrees", "cut", -0.5f, p30, mirrored_at(-1.0, 0.0, scale_position(p30))),
            });
        }

        TEST(Gtk2Knob, EnumerationPort)
        {
            // Four items: 0 .. 3 in whole steps; a fine pixel is a quarter step
            // before truncation toward zero.
            const point_t p60 = ring_point(60.0), p200 = ring_point(200.0);
            // Cutting toward zero makes fine drags uneven: from item 1 a single pixel down gives
            // 0.75 and so item 0, while going up takes four pixels to reach item 2. The default is
            // item 1, so a double click on the cap returns 1, whereas one on the ring leaves the
            // item at that position.
            run_cases({
                drag("1 pixel up", "mode", 1.0f, 1, 1, 2.0),
                drag("2 pixels down", "mode", 3.0f, 1, -2, 1.0),
                drag("5 pixels up, stops at the last item", "mode", 1.0f, 1, 5, 3.0),
                drag("1 pixel up, fine", "mode", 1.0f, 3, 1, trunc(1.0 + 0.25)),
                drag("1 pixel down, fine", "mode", 1.0f, 3, -1, trunc(1.0 - 0.25)),
                drag("4 pixels up, fine", "mode", 1.0f, 3, 4, trunc(1.0 + 4 * 0.25)),
                wheel("wheel up", "mode", 1.0f, 4, false, 2.0),
                wheel("wheel up with shift", "mode", 1.0f, 4, true, trunc(1.0 + 0.25)),
                wheel("wheel down at the first item", "mode", 0.0f, 5, false, 0.0),
                ring("ring at 60 degrees", "mode", 0.0f, p60, steps_at(0.0, 3.0, scale_position(p60))),
                ring("ring at 200 degrees", "mode", 3.0f, p200, steps_at(0.0, 3.0, scale_position(p200))),
                double_click("double click on the ring", "mode", 3.0f, p200, steps_at(0.0, 3.0, scale_position(p200))),
                double_click("double click on the cap", "mode", 3.0f, point_t{ CENTRE, CENTRE }, 1.0),
            });
        }

        TEST(Gtk2Knob, BooleanPort)
        {
            // The rightmost point of the ring, at t = 0.8.
            const point_t p0 = ring_point(0.0);
            const point_t gap_right{ CENTRE + 4, CENTRE + 17 };
            // The ring case starts from 1 so that the written 0 is visible. In the gap the
            // position is exactly 1, which survives the truncation. A fine pixel down already
            // drops below 1 and so switches off, while one up from 1 stays at the end.
            run_cases({
                drag("1 pixel up", "on", 0.0f, 1, 1, 1.0),
                drag("1 pixel down", "on", 1.0f, 1, -1, 0.0),
                drag("1 pixel up, fine", "on", 1.0f, 3, 1, 1.0),
                drag("1 pixel down, fine", "on", 1.0f, 3, -1, 0.0),
                wheel("wheel up", "on", 0.0f, 4, false, 1.0),
                // Anything short of the end of the scale truncates to 0.
                ring("ring at 0 degrees", "on", 1.0f, p0, steps_at(0.0, 1.0, scale_position(p0))),
                ring("gap, right half", "on", 0.0f, gap_right, 1.0),
            });
        }

        TEST(Gtk2Knob, EnumerationOfOneItemStaysAtItsOnlyPosition)
        {
            // The range has no length, so each kind of position, including the far end of the
            // scale, must come out as 0 and not as a second step.
            run_cases({
                drag("3 pixels up", "single", 0.0f, 1, 3, 0.0),
                ring("ring at 90 degrees", "single", 0.0f, ring_point(90.0), 0.0),
                ring("gap, right half", "single", 0.0f, point_t{ CENTRE + 4, CENTRE + 17 }, 0.0),
            });
        }

        TEST(Gtk2Knob, PressOutsideCapAndRingDoesNothing)
        {
            Gtk2Editor ed(&control_test_metadata, false);
            TestUIPort *port = ed.find("lin");
            Gtk2Widget *knob = ed.create(W_KNOB, { { "id", "lin" } });
            ASSERT_NE(nullptr, knob);
            ed.show(knob->widget());

            // Radius 14 lies between the cap and the ring; a corner lies outside both.
            for (point_t p: { point_t{ CENTRE + 14, CENTRE }, point_t{ 1, 1 } })
            {
                // The press is followed by a 5 pixel move because a press alone would not reveal a
                // wrongly started drag; on the cap this movement would write 2.5.
                ASSERT_TRUE(pointer_press(knob->widget(), p.x, p.y, 1));
                ASSERT_TRUE(pointer_move(knob->widget(), p.x, p.y - 5));
                ASSERT_TRUE(pointer_release(knob->widget(), p.x, p.y - 5, 1));
                EXPECT_EQ(0.0f, port->value);
            }
        }

        TEST(Gtk2Knob, PortValueOutsideTheRangeShowsTheDefault)
        {
            Gtk2Editor ed(&control_test_metadata, false);
            TestUIPort *port = ed.find("lin");
            // Outside -10 .. 10, and set before the knob is created so that the knob meets it as
            // its first value.
            port->setValue(50.0f);
            Gtk2Widget *knob = ed.create(W_KNOB, { { "id", "lin" } });
            ASSERT_NE(nullptr, knob);
            ed.show(knob->widget());

            // Shown at the default 0, so one wheel step up writes 0.5.
            ASSERT_TRUE(pointer_move(knob->widget(), CENTRE, CENTRE));
            // The wheel makes the shown value observable: had the knob stopped at the upper end
            // instead, a step up would leave 10.
            ASSERT_TRUE(run_xdotool({ "click", "4" }));
            pump_events();
            EXPECT_NEAR(0.5, port->value, 1e-6);
        }

        // Pixels of the scale ring: lit from the start of the scale to the
        // value, the dimmed track beyond.
        TEST(Gtk2Knob, ScaleIsLitUpToTheValue)
        {
            // The positions are fractions of the scale, one on each side of the value; a negative
            // lit position means there is no lit pixel to check. For 8 on -10 .. 10, t = 18 / 20 =
            // 0.9.
            struct { const char *port; float value; double lit; double unlit; } cases[] =
            {
                { "lin",    0.0f, 0.25, 0.75 },     // half way
                { "lin",    8.0f, 0.85, 0.95 },     // t = 0.9
                { "single", 0.0f, -1.0, 0.5 },      // one item: nothing lit
            };

            for (const auto &c: cases)
            {
                SCOPED_TRACE(std::string(c.port) + " at " + std::to_string(c.value));
                Gtk2Editor ed(&control_test_metadata, false);
                ed.find(c.port)->setValue(c.value);
                Gtk2Widget *knob = ed.create(W_KNOB, { { "id", c.port }, { "color", "#ffffff" } });
                ASSERT_NE(nullptr, knob);
                ed.show(knob->widget());
                // Paints what is queued before the snapshot is taken.
                refresh(ed);

                Color scale, bg;
                ed.ui->theme().getColor(C_KNOB_SCALE, &scale);
                ed.ui->theme().getColor(C_BACKGROUND, &bg);
                const rgb_t lit = to_rgb(scale.red(), scale.green(), scale.blue());
                // The unlit track is the scale colour with each channel at three quarters.
                const rgb_t track = to_rgb(scale.red() * 0.75f, scale.green() * 0.75f, scale.blue() * 0.75f);

                // Halfway between two ticks, in the middle of the ring.
                auto ring_at = [](double t) {
                    // The listed positions are multiples of 0.05, or 15 degrees, and adding 7.5
                    // degrees moves halfway back toward the start. A listed 0.85 is thus sampled
                    // at 0.825 and 0.95 at 0.925, still on either side of 0.9.
                    double a = (240.0 - 300.0 * t + 7.5) * M_PI / 180.0;
                    // A radius of 17.5 is midway between the ring's edges at 15 and 20.
                    return point_t{ CENTRE + int(lround(17.5 * cos(a))), CENTRE - int(lround(17.5 * sin(a))) };
                };
                Snapshot shot(knob->widget());
                ASSERT_TRUE(shot.valid());
                // With one item there is no lit part, so only the track is compared.
                if (c.lit >= 0.0)
                {
                    point_t p = ring_at(c.lit);
                    EXPECT_LE(distance(lit, shot.at(p.x, p.y)), 2) << shot.at(p.x, p.y);
                }
                point_t p = ring_at(c.unlit);
                EXPECT_LE(distance(track, shot.at(p.x, p.y)), 2) << shot.at(p.x, p.y);

                // The corners keep the background; the white cap fills the centre.
                EXPECT_EQ(to_rgb(bg.red(), bg.green(), bg.blue()), shot.at(0, 0));
                // The sample is less than 6 pixels from the centre, well inside the cap's radius
                // of 13. Only brightness is required, not the exact white.
                EXPECT_GT(shot.at(CENTRE + 4, CENTRE - 4).r, 200);
                shot.save(std::string("knob_") + c.port + "_" + std::to_string(int(c.value)));
            }
        }

        TEST(Gtk2Knob, ScaleColourFollowsItsComponentPort)
        {
            Gtk2Editor ed(&control_test_metadata, false);
            // A port of 0 or 1 serves as the saturation, separate from the port that holds the
            // knob's value.
            TestUIPort *sat = ed.find("on");
            Gtk2Widget *knob = ed.create(W_KNOB, { { "id", "lin" }, { "scale_sat_id", "on" } });
            ASSERT_NE(nullptr, knob);
            ed.show(knob->widget());

            // The lit sector at t = 0.25 of the value 0 (t = 0.5).
            double a = (240.0 - 300.0 * 0.25 + 7.5) * M_PI / 180.0;
            // The angle is 172.5 degrees, which gives the pixel (5, 20). It is lit because the
            // knob stands at the middle of its range.
            int x = CENTRE + int(lround(17.5 * cos(a))), y = CENTRE - int(lround(17.5 * sin(a)));

            // Saturation 0: a grey scale.
            sat->setValue(0.0f);
            // Setting the value does not suffice here: the listeners are notified and the repaint
            // is run before the pixel is read.
            sat->notifyAll();
            refresh(ed);
            rgb_t grey = Snapshot(knob->widget()).at(x, y);
            // Equal channels mean no saturation, whatever the lightness, so the test needs no
            // particular grey.
            EXPECT_EQ(grey.r, grey.g);
            EXPECT_EQ(grey.g, grey.b);

            // Saturation 1 gives the theme's scale colour back.
            sat->setValue(1.0f);
            // Going back to 1 also shows that the earlier 0 did not lose the hue: the colour is
            // compared with the theme's, not just with grey.
            sat->notifyAll();
            refresh(ed);
            Color scale;
            ed.ui->theme().getColor(C_KNOB_SCALE, &scale);
            EXPECT_LE(distance(to_rgb(scale.red(), scale.green(), scale.blue()), Snapshot(knob->widget()).at(x, y)), 2);
        }

        TEST(Gtk2Knob, WithoutPortItMovesItsOwnValue)
        {
            Gtk2Editor ed(&control_test_metadata, false);
            // The id matches no port of the metadata, so the result can only be seen in the
            // drawing, not read from a port.
            Gtk2Widget *knob = ed.create(W_KNOB, { { "id", "no_such_port" } });
            ASSERT_NE(nullptr, knob);
            ed.show(knob->widget());
            refresh(ed);

            // Its own range 0 .. 1 from 0.5; a wheel step is 10 steps of 0.01.
            double a = (240.0 - 300.0 * 0.57 + 7.5) * M_PI / 180.0;
            // At 76.5 degrees this is scale position 0.545, between the value before the step
            // (0.5) and after it (0.6), so the pixel (26, 5) changes from track to lit.
            int x = CENTRE + int(lround(17.5 * cos(a))), y = CENTRE - int(lround(17.5 * sin(a)));
            // Taken before the wheel step as the reference; without the refresh above, the ring
            // might not be painted yet.
            rgb_t before = Snapshot(knob->widget()).at(x, y);
            ASSERT_TRUE(pointer_move(knob->widget(), CENTRE, CENTRE));
            ASSERT_TRUE(run_xdotool({ "click", "4" }));
            pump_events();
            refresh(ed);
            rgb_t after = Snapshot(knob->widget()).at(x, y);
            // Asks only for a clear change, so the test does not depend on the exact theme
            // colours.
            EXPECT_GT(distance(before, after), 20);
            // The step must not have reached a port by mistake: each one still holds the start
            // value from its metadata.
            for (TestUIPort *p: ed.ports)
                EXPECT_EQ(p->metadata()->start, p->value);
        }
    }
}
