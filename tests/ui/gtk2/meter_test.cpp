// The level meter: ballistics and readouts by direct calls, the segments
// it lights on a real display.
#include <gtest/gtest.h>

#include <math.h>
#include <string>
#include <ui/gtk2/gtk2_meter.h>
#include <ui/gtk2/display_ports.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // Pointers to the meter's state, for the tests to read it.
            struct MeterFields: public Gtk2Meter
            {
                // Naming the member through MeterFields satisfies protected access, yet the
                // resulting pointer has the type of a Gtk2Meter member. It can therefore be
                // applied to a plain Gtk2Meter with no cast to MeterFields. The same holds for the
                // two accessors below.
                static float (Gtk2Meter::*peaks())[2]   { return &MeterFields::peak; }
                static float (Gtk2Meter::*rmss())[2]    { return &MeterFields::rms; }
                static size_t Gtk2Meter::*bits()        { return &MeterFields::flags; }
            };

            // One editor with a single meter in it. A test feeds ports, calls update_peaks()
            // itself as often as it wants ticks, and reads the state back, so no timer takes part.
            // The scene never deletes the meter it got from the editor.
            struct MeterScene
            {
                Gtk2Editor  ed;
                Gtk2Meter  *meter = nullptr;

                // The attributes decide everything that differs between scenes. The cast is
                // unchecked: it relies on W_METER giving a Gtk2Meter.
                explicit MeterScene(const attributes_t &atts): ed(&display_test_metadata, false)
                {
                    meter = static_cast<Gtk2Meter *>(ed.create(W_METER, atts));
                }

                // A new port value, as the adapter's timer hands it over.
                void feed(const char *id, float v)
                {
                    // The value goes in before the notification, so a listener that reads the port
                    // sees the new number. The result of find() is used unchecked: id must name a
                    // port that the editor knows.
                    ed.find(id)->value = v;
                    ed.find(id)->notifyAll();
                }

                // c is 0 or 1, the two channels. The outer parentheses are needed because [] binds
                // tighter than ->*; without them the index would apply to the member pointer.
                float peak(size_t c) const  { return (meter->*MeterFields::peaks())[c]; }
                float rms(size_t c) const   { return (meter->*MeterFields::rmss())[c]; }
                // ->* binds tighter than &, so the flags are read first and then masked.
                bool  log() const           { return meter->*MeterFields::bits() & Gtk2Meter::F_LOG; }

                std::string text(float v)
                {
                    // The returned std::string copies the characters before this buffer goes out
                    // of scope.
                    char buf[32];
                    meter->format_meter(v, buf, sizeof(buf));
                    return buf;
                }

                void request(size_t &w, size_t &h)
                {
                    // Callers pass uninitialised variables, so both start from 0 here and the
                    // result depends on the meter alone.
                    w = h = 0;
                    meter->resize(w, h);
                }
            };
        }

        TEST(Gtk2Meter, PeakJumpsUpAndFallsHalfwayPerTick)
        {
            MeterScene s(attributes_t{ { "id", "lin" } });
            ASSERT_NE(s.meter, nullptr);
            // The rise must be complete after one tick: 0 to 1.0 with no step between. The fall
            // then covers half the remaining distance to 0 per tick: 0.5, 0.25, 0.125.
            s.feed("lin", 1.0f);
            s.meter->update_peaks();
            EXPECT_FLOAT_EQ(s.peak(0), 1.0f);
            s.feed("lin", 0.0f);
            for (float expected: { 0.5f, 0.25f, 0.125f })
            {
                s.meter->update_peaks();
                EXPECT_FLOAT_EQ(s.peak(0), expected);
            }
        }

        TEST(Gtk2Meter, RmsClimbsATenthAndFallsByHalf)
        {
            MeterScene s(attributes_t{ { "id", "lin" }, { "type", "rms_peak" } });
            s.feed("lin", -1.0f);      // the magnitude counts
            float r = 0.0f;
            // Each tick closes a tenth of the gap to 1, so r runs 0.1, 0.19, 0.271, 0.3439. The
            // expected value is built with the same float steps, which keeps the rounding close
            // enough for EXPECT_FLOAT_EQ.
            for (int tick = 0; tick < 4; ++tick)
            {
                s.meter->update_peaks();
                r += (1.0f - r) * 0.1f;
                EXPECT_FLOAT_EQ(s.rms(0), r) << tick;
            }
            // The closed form of the same climb: the gap shrinks to 0.9 of itself per tick, so
            // after 4 ticks the value is 1 - 0.6561 = 0.3439. It goes through double arithmetic,
            // hence the wider tolerance.
            EXPECT_NEAR(s.rms(0), 1.0 - pow(0.9, 4), 1e-6);
            s.feed("lin", 0.0f);
            s.meter->update_peaks();
            // One tick down halves the value, from 0.3439 to about 0.172, much faster than it
            // climbed.
            EXPECT_FLOAT_EQ(s.rms(0), r * 0.5f);
        }

        // Around a balance point the peak jumps outward at once and comes
        // back half the distance per tick, on both sides.
        TEST(Gtk2Meter, BalancedPeakMovesOutwardFromTheBalancePoint)
        {
            MeterScene s(attributes_t{ { "id", "lin" }, { "balance", "1.0" } });
            // Before any tick the peak rests at the balance point and not at 0.
            EXPECT_FLOAT_EQ(s.peak(0), 1.0f);
            // The rows are consecutive ticks of one meter, so their order matters. 4 is outward
            // from 1 and is taken at once; 2 lies inward, giving 4 to 3 to 2.5. 0.25 crosses to
            // the other side of 1 and is again outward, so it jumps; 0.75 is inward there, giving
            // 0.5 and then 0.625.
            struct { float v; float peak; } ticks[] =
            {
                { 4.0f, 4.0f }, { 2.0f, 3.0f }, { 2.0f, 2.5f },
                { 0.25f, 0.25f }, { 0.75f, 0.5f }, { 0.75f, 0.625f },
            };
            for (const auto &t: ticks)
            {
                s.feed("lin", t.v);
                s.meter->update_peaks();
                EXPECT_FLOAT_EQ(s.peak(0), t.peak) << t.v;
            }
        }

        TEST(Gtk2Meter, StereoMeterFollowsBothChannels)
        {
            // The second port drives channel 1. The two fed values differ, so swapped or merged
            // channels would show.
            MeterScene s(attributes_t{ { "id", "lin" }, { "id2", "lin2" }, { "stereo", "true" } });
            s.feed("lin", 2.0f);
            s.feed("lin2", 6.0f);
            s.meter->update_peaks();
            EXPECT_FLOAT_EQ(s.peak(0), 2.0f);
            EXPECT_FLOAT_EQ(s.peak(1), 6.0f);
        }

        TEST(Gtk2Meter, ReadoutsOfEveryFormat)
        {
            // The port chosen by id sets the conversion: dbm reads as 20 log10 of the value and
            // pow as 10 log10, so 10.0 gives "20.0" on one and "10.0" on the other, while lin
            // prints the number itself. Inside this test pow names a scene and hides the math
            // function.
            MeterScene amp(attributes_t{ { "id", "dbm" } });
            MeterScene pow(attributes_t{ { "id", "pow" } });
            MeterScene lin(attributes_t{ { "id", "lin" } });
            // Finite readouts keep three significant digits. Further ones are cut, not rounded:
            // 123.7 gives "123". 3e-6 is about -110.5 dB and gives "-110"; 2e6 is about +126 dB
            // and already counts as infinite.
            struct { MeterScene *s; float v; const char *text; } cases[] =
            {
                { &amp, 1.0f,          "0.00" },
                { &amp, 1e-7f,         "-inf" },   // below -120 dB
                { &amp, 0.0f,          "-inf" },
                { &amp, 2e6f,          "+inf" },
                { &amp, INFINITY,      "+inf" },
                { &amp, NAN,           "-inf" },   // no level at all
                { &amp, 10.0f,         "20.0" },
                { &amp, -0.5f,         "-6.02" },  // the magnitude counts
                { &amp, 3e-6f,         "-110" },
                { &pow, 10.0f,         "10.0" },
                { &pow, 2.0f,          "3.01" },
                { &lin, 5.123f,        "5.12" },
                { &lin, 42.3f,         "42.3" },
                { &lin, 123.7f,        "123" },
                { &lin, -123.7f,       "-123" },
                // Beyond any integer: no conversion, the marks of infinity.
                { &lin, 1e30f,         "+inf" },
                { &lin, -1e30f,        "-inf" },
                { &lin, INFINITY,      "+inf" },
                { &lin, -INFINITY,     "-inf" },
                { &lin, NAN,           "-inf" },
            };
            // text() returns a std::string, so the comparison is of characters and not of
            // pointers.
            for (const auto &c: cases)
                EXPECT_EQ(c.s->text(c.v), c.text) << c.v;
        }

        TEST(Gtk2Meter, ScaleFollowsThePortOrTheAttributes)
        {
            MeterScene db(attributes_t{ { "id", "dbm" } });
            EXPECT_TRUE(db.log());
            EXPECT_NEAR(db.meter->get_value(0, 4), 0.000001f, 1e-9);     // -120 dB
            EXPECT_NEAR(db.meter->get_value(4, 4), 15.84893f, 1e-4);     // +24 dB
            // Halfway along a logarithmic scale is the middle in decibels, not in amplitude: (-120
            // + 24) / 2 = -48.
            EXPECT_NEAR(20.0 * log10(db.meter->get_value(2, 4)), -48.0, 1e-3);

            MeterScene lin(attributes_t{ { "id", "lin" }, { "max", "4" } });
            EXPECT_FALSE(lin.log());
            // A linear scale divides evenly: one step of four on 0 to 4 is 1.0.
            EXPECT_FLOAT_EQ(lin.meter->get_value(1, 4), 1.0f);
            // A scale of zero steps must give a plain 0 instead of the result of a division by
            // zero.
            EXPECT_FLOAT_EQ(lin.meter->get_value(0, 0), 0.0f);

            // The type alone can make the scale logarithmic, even on the port that was linear just
            // above. The explicit attribute in the next scene keeps it linear.
            MeterScene vu(attributes_t{ { "id", "lin" }, { "type", "vu" } });
            EXPECT_TRUE(vu.log());
            MeterScene vu_linear(attributes_t{ { "id", "lin" }, { "type", "VU" }, { "logarithmic", "false" } });
            EXPECT_FALSE(vu_linear.log());
        }

        TEST(Gtk2Meter, SizeRequestAndRejectedSizes)
        {
            // The height attribute is the bar's length and width its thickness, whatever the
            // angle; an odd angle only swaps the two in the result. The frame adds 9 along the bar
            // and 6 across it: 100 by 10 requests 109 by 16. Padding is added on top: 201 + 3 and
            // 26 + 4.
            struct { attributes_t atts; size_t w, h; } cases[] =
            {
                { { { "text", "false" } },                          201, 26 },
                { { { "text", "false" }, { "angle", "1" } },        26, 201 },
                { { { "text", "false" }, { "angle", "-3" } },       26, 201 },  // -3 % 4 keeps bit 0
                { { { "text", "false" }, { "height", "100" }, { "width", "10" } }, 109, 16 },
                // A length or thickness of 0 or below keeps the previous one.
                { { { "text", "false" }, { "height", "0" }, { "width", "-4" } },  201, 26 },
                { { { "text", "false" }, { "height", "-1" } },      201, 26 },
                // As everywhere in layouts, the number ends at the first non-digit.
                { { { "text", "false" }, { "height", "12x" } },     21, 26 },
                { { { "text", "false" }, { "pad_left", "3" }, { "pad_bottom", "4" } }, 204, 30 },
            };
            for (const auto &c: cases)
            {
                MeterScene s(c.atts);
                size_t w, h;
                s.request(w, h);
                EXPECT_EQ(w, c.w);
                EXPECT_EQ(h, c.h);
            }

            // The readout adds its size along the bar; across a narrow
            // vertical bar it widens the meter to its own width.
            MeterScene text(attributes_t{});
            size_t w, h;
            text.request(w, h);
            // The same bar without a readout is 201 wide, so the rest is the text's share. It
            // depends on the font, so it is measured here and reused below.
            size_t tw = w - 201;
            EXPECT_GT(tw, 4u);
            EXPECT_EQ(h, 26u);
            // A bar 12 thick needs only 12 + 6 = 18 across, less than the text, so the text's
            // width wins.
            MeterScene narrow(attributes_t{ { "angle", "1" }, { "width", "12" } });
            narrow.request(w, h);
            EXPECT_EQ(w, tw);
            MeterScene wide(attributes_t{ { "angle", "1" }, { "width", "60" } });
            wide.request(w, h);
            // At 60 + 6 = 66 the bar is wider than the text, and the readout adds nothing across
            // it.
            EXPECT_EQ(w, 66u);
        }

        namespace
        {
            // A vertical meter without readout, 192 long: its widget is
            // 26 x 201 and segment s (from the bottom) fills the rows
            // 193 - 4 s and 194 - 4 s across x = 5 .. 20.
            int segment_row(int s) { return 194 - 4 * s; }
        }

        TEST(Gtk2Meter, LightsTheSegmentsBelowTheLevel)
        {
            // Feeding 5 splits the 48 segments into equal halves, so a reversive meter must show
            // exactly the opposite picture. The first field labels failures and names the
            // screenshot.
            struct { const char *why; attributes_t extra; float act; bool low_lit, high_lit; } cases[] =
            {
                { "plain",      {},                                 1.0f, true,  false },
                { "reversive",  { { "reversive", "true" } },        1.0f, false, true },
                { "inactive",   { { "activity_id", "act" } },       0.0f, false, false },
                { "active",     { { "activity_id", "act" } },       1.0f, true,  false },
            };
            // Unlit green is 0.05 of the full colour, and an inactive channel scales by 0.05 once
            // more: 0.05 * 0.05 = 0.0025.
            const rgb_t green   = to_rgb(0.0f, 1.0f, 0.0f);
            const rgb_t dim     = to_rgb(0.0f, 0.05f, 0.0f);
            const rgb_t dimmer  = to_rgb(0.0f, 0.0025f, 0.0f);
            for (const auto &c: cases)
            {
                attributes_t atts = { { "id", "lin" }, { "angle", "1" }, { "text", "false" } };
                atts.insert(atts.end(), c.extra.begin(), c.extra.end());
                MeterScene s(atts);
                // Fed in every case, also in the two whose meter has no activity_id.
                s.feed("act", c.act);
                // 5 on the scale from 0 to 10 over 48 segments: 0 to 23 lit.
                s.feed("lin", 5.0f);
                // The level has to move before the widget is shown, since drawing uses the peak
                // and not the port value.
                s.meter->update_peaks();
                s.ed.show(s.meter->widget());
                Snapshot shot(s.meter->widget());
                // Size and validity are asserted, not merely expected: the pixel positions below
                // hold only for a 26 x 201 picture.
                ASSERT_TRUE(shot.valid());
                ASSERT_EQ(shot.width(), 26);
                ASSERT_EQ(shot.height(), 201);
                shot.save(std::string("meter_") + c.why);

                // An inactive channel is greyed once more, lit or not.
                rgb_t off = (c.act < 0.5f) ? dimmer : dim;
                // Both ends and the middle of the lower half. Segment 23 at row 102 and segment 24
                // at row 98 are neighbours, so together they pin the exact edge of the lit part.
                // The distance of 2 allows for colour rounding.
                for (int seg: { 0, 10, 23 })
                    EXPECT_LE(distance(shot.at(12, segment_row(seg)), c.low_lit ? green : off), 2) << c.why << " " << seg;
                for (int seg: { 24, 30, 47 })
                    EXPECT_LE(distance(shot.at(12, segment_row(seg)), c.high_lit ? green : off), 2) << c.why << " " << seg;
                // The glass box ends 2 pixels past the bar; the background beyond.
                EXPECT_EQ(shot.at(12, 198), to_rgb(0.0f, 0.0f, 0.0f)) << c.why;
                EXPECT_EQ(shot.at(0, 100), to_rgb(0.8f, 0.8f, 0.8f)) << c.why;
            }
        }
    }
}
