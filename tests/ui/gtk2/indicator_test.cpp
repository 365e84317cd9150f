// The seven-segment indicator: the cells every format gives a value, the
// formats refused, and the segments it lights on a real display.
#include <gtest/gtest.h>

#include <math.h>
#include <string>
#include <ui/gtk2/gtk2_indicator.h>
#include <ui/gtk2/display_ports.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // One editor and one indicator bound to a port of the test metadata. Because ind is
            // created through ed, ed is declared first, so it is constructed before ind and
            // destroyed after it.
            struct IndicatorScene
            {
                Gtk2Editor      ed;
                Gtk2Indicator  *ind = nullptr;

                // A null format leaves the attribute out altogether, which is a different case
                // from an empty format string; RefusedFormats needs both.
                IndicatorScene(const char *format, const char *port = "num"): ed(&display_test_metadata, false)
                {
                    attributes_t atts = { { "id", port } };
                    if (format != nullptr)
                        atts.push_back({ "format", format });
                    ind = static_cast<Gtk2Indicator *>(ed.create(W_INDICATOR, atts));
                }

                // Formats straight into a local buffer without showing the widget, so the value
                // tables need no drawing. The result is returned as a string because buf ends with
                // the call.
                std::string text(double v)
                {
                    char buf[128];
                    ind->format(v, buf, sizeof(buf));
                    return buf;
                }

                // Works the cell count back from the requested width, which is 16 pixels per cell
                // plus 2: a request of 82 gives (82 - 2) / 16 = 5.
                size_t cells()
                {
                    size_t w = 0, h = 0;
                    ind->resize(w, h);
                    return (w - 2) / 16;
                }
            };
        }

        TEST(Gtk2Indicator, FormatsAndValues)
        {
            // Points and colons appear in the text but take no cell, so "  3.14" is six characters
            // in 5 cells and "+01:02:05" is nine in 7. A leading '-' in the format adds a sign
            // cell of its own, which makes "-f5.1" 6 cells wide. Intervals are split from seconds:
            // 200000 is 2 days, 7 hours and 33 minutes, hence "2.07:33". The h field runs on a
            // twelve-hour clock, so 0 shows as 12 and 13 hours as 01.
            struct { const char *format; double v; const char *text; size_t cells; } cases[] =
            {
                // Decimal numbers.
                { "f5.2",       3.14159,    "  3.14",       5 },
                { "f5.2",       123456,     "+++.++",       5 },    // does not fit
                { "f5.2",       -3.14159,   " -3.14",       5 },
                { "f5.2",       0.05,       "  0.05",       5 },
                { "f5.2",       0,          "  0.00",       5 },
                { "-f5.1",      -2.5,       "-   2.5",      6 },
                { "-f5.1",      2.5,        "    2.5",      6 },
                { "+f5.1",      2.5,        "  +2.5",       5 },
                { "0f5.1",      -2.5,       "-002.5",       5 },
                { "fx2.2",      0.5,        ".50",          2 },
                { "f4.!",       1.5,        "   1.",        4 },
                { "f4.0!",      7,          "   7.",        4 },
                { "f5.1+",      3.14159,    "3.1415",       5 },
                { "f5.3!",      1234.5,     "++.+++",       5 },
                { "f5.2",       INFINITY,   "+++++",        5 },
                { "f5.2",       -INFINITY,  "-----",        5 },
                { "f5.2",       NAN,        "*****",        5 },
                { "f",          42.0,       "   42",        5 },
                // Integers.
                { "0i4",        42,         "0042",         4 },
                { "0i4",        12345,      "++++",         4 },
                { "i4",         -42,        " -42",         4 },
                { "i4",         -12345,     "----",         4 },
                { "i4",         0,          "   0",         4 },
                { "-i4",        7,          "    7",        5 },
                { "+i4",        7,          "  +7",         4 },
                { "i3",         2.9,        "  2",          3 },
                // Too large for an integer: the overflow marks, never a conversion.
                { "i4",         1e30,       "++++",         4 },
                { "i4",         -1e30,      "----",         4 },
                { "i4",         INFINITY,   "++++",         4 },
                { "i4",         NAN,        "****",         4 },
                // Time intervals.
                { "+0H:M:S",    3725,       "+01:02:05",    7 },
                { "+0H:M:S",    -5,         "-00:00:05",    7 },
                { "H:M:S",      -5,         "--:--:--",     6 },
                { "H:M:S",      3725,       " 1: 2: 5",     6 },
                { "0D.H:M",     200000,     "2.07:33",      5 },
                { "0D.H:M",     1000000,    "+.++:++",      5 },    // 11 days in one cell
                { "0h:M",       13 * 3600,  "01:00",        4 },
                { "0h:M",       0,          "12:00",        4 },
                { "u3",         1.25,       "250",          3 },
                { "0S.u2",      7.5,        "07.50",        4 },
                { "0H:M:S",     1e30,       "++:++:++",     6 },    // beyond a long's seconds
                { "0H:M:S",     NAN,        "******",       6 },
            };
            for (const auto &c: cases)
            {
                // A new scene for each row, so no format or size carries over from the row before.
                IndicatorScene s(c.format);
                EXPECT_EQ(s.text(c.v), c.text) << c.format << " " << c.v;
                EXPECT_EQ(s.cells(), c.cells) << c.format;
            }
        }

        // An unusable format shows five cells of all segments.
        TEST(Gtk2Indicator, RefusedFormats)
        {
            const char *formats[] =
            {
                nullptr,                // no format at all
                "",
                "+-0",
                "DX",
                "f5x",
                "i4.2",
                "f5.2?",
                "f19",                  // more digits than a long holds
                "u19",
                "D19",
                "f99999999999999999999",
                "H:M:S:H:M:S:H:M:S",    // 17 items
                "f18 ",
            };
            for (const char *f: formats)
            {
                // The null entry reaches the constructor as it is and creates an indicator without
                // a format attribute; the messages below replace it with "(none)" because
                // streaming a null string is not allowed.
                IndicatorScene s(f);
                EXPECT_EQ(s.text(1.0), "*****") << ((f != nullptr) ? f : "(none)");
                EXPECT_EQ(s.cells(), 5u) << ((f != nullptr) ? f : "(none)");
            }

            // The accepted side of the limits: 18 digits pass where 19 are refused.
            IndicatorScene longest("f18");
            EXPECT_EQ(longest.cells(), 18u);
            // Only the length is compared, since a double cannot hold all 18 digits of this number
            // exactly.
            EXPECT_EQ(longest.text(123456789012345678.0).size(), 18u);
            // Eight fields of two digits make the 16 cells. With their seven colons they are 15
            // items, below the 17 that are refused above.
            IndicatorScene sixteen("H:M:S:H:M:S:H:M");
            EXPECT_EQ(sixteen.cells(), 16u);
        }

        TEST(Gtk2Indicator, AmplitudePortsShowDecibels)
        {
            // The same format as for a plain number, but the gain port converts first: 20 log10(1)
            // = 0 and 20 log10(10) = 20. A gain of 0 becomes minus infinity and takes the dashes
            // of the -INFINITY row.
            IndicatorScene s("f5.1", "gain");
            EXPECT_EQ(s.text(1.0), "   0.0");
            EXPECT_EQ(s.text(10.0), "  20.0");
            EXPECT_EQ(s.text(0.0), "-----");        // -inf dB
        }

        namespace
        {
            // Cell i starts at (3 + 16 i, 3); a lit segment's middle pixel
            // per segment bit, relative to the cell.
            struct probe_t { int bit, x, y; };
            // Shared by both drawing tests. The bits are the ones the masks below are built from,
            // and each probe is sampled in every cell, so unlit segments are checked as well as
            // lit ones.
            const probe_t probes[] =
            {
                { 0x008, 4, 0 },    // top
                { 0x004, 0, 4 },    // upper left
                { 0x010, 8, 4 },    // upper right
                { 0x080, 4, 8 },    // middle
                { 0x002, 0, 12 },   // lower left
                { 0x020, 8, 12 },   // lower right
                { 0x040, 4, 16 },   // bottom
                { 0x100, 12, 16 },  // decimal point
                { 0x200, 12, 5 },   // colon dots
                { 0x400, 12, 11 },
            };
        }

        TEST(Gtk2Indicator, LightsTheSegmentsOfEachCell)
        {
            IndicatorScene s("f5.2");
            s.ed.create(W_INDICATOR, {});      // a second one shares the widget type
            // The colours are set explicitly so that the expected pixels do not depend on the
            // theme.
            Gtk2Indicator *ind = static_cast<Gtk2Indicator *>(
                s.ed.create(W_INDICATOR, { { "id", "num" }, { "format", "f5.2" },
                                           { "color", "#000000" }, { "text_color", "#00ff00" } }));
            // The value is assigned and announced before the widget is shown, so the snapshot
            // already holds this number.
            s.ed.find("num")->value = -3.14159f;
            s.ed.find("num")->notifyAll();
            s.ed.show(ind->widget());
            Snapshot shot(ind->widget());
            ASSERT_TRUE(shot.valid());
            // 5 cells x 16 + 2 = 82. The size is asserted before any probe because the probe
            // coordinates are only meaningful for this layout.
            ASSERT_EQ(shot.width(), 82);
            ASSERT_EQ(shot.height(), 22);
            shot.save("indicator_f5_2");

            // " -3.14": blank, blank, minus, 3 with the point, 1, 4.
            const int masks[] = { 0x000, 0x080, 0x0F8 | 0x100, 0x030, 0x0B4 };
            // An unlit segment is not black: it keeps 5 percent of the text colour, about 13 of
            // 255 in green, which tells it from the black background.
            const rgb_t lit = to_rgb(0.0f, 1.0f, 0.0f), dim = to_rgb(0.0f, 0.05f, 0.0f);
            for (int cell = 0; cell < 5; ++cell)
                for (const probe_t &p: probes)
                {
                    // The third cell's mask is 0x1F8: top, upper right, middle, lower right and
                    // bottom make the 3, and 0x100 adds the decimal point.
                    bool on = masks[cell] & p.bit;
                    // The point of the third cell, for example, is read at x = 3 + 32 + 12 = 47
                    // and y = 3 + 16 = 19.
                    EXPECT_LE(distance(shot.at(3 + 16 * cell + p.x, 3 + p.y), on ? lit : dim), 2)
                        << "cell " << cell << " bit " << p.bit;
                }
            // The plus sign's vertical bar sits where no digit has a segment.
            EXPECT_LE(distance(shot.at(3 + 16 * 1 + 4, 3 + 6), dim), 2);
        }

        TEST(Gtk2Indicator, UnusableFormatLightsEverySegment)
        {
            // This scene only supplies the editor; the indicator under test is the one created
            // next, with a format that is present but unusable.
            IndicatorScene s(nullptr);
            Gtk2Indicator *ind = static_cast<Gtk2Indicator *>(
                s.ed.create(W_INDICATOR, { { "format", "Q" }, { "color", "#000000" }, { "text_color", "#ffffff" } }));
            s.ed.show(ind->widget());
            Snapshot shot(ind->widget());
            // The fallback of five cells also decides the width, so the loop below can visit the
            // same cells as for f5.2.
            ASSERT_EQ(shot.width(), 82);
            shot.save("indicator_unusable");
            // Decimal points and colon dots are among the probes, so they must be lit too, not
            // just the seven bars of each digit.
            for (int cell = 0; cell < 5; ++cell)
                for (const probe_t &p: probes)
                    EXPECT_EQ(shot.at(3 + 16 * cell + p.x, 3 + p.y), to_rgb(1.0f, 1.0f, 1.0f)) << cell << " " << p.bit;
        }
    }
}
