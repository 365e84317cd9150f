/*
 * Tests for colour parsing, theme loading, the colour holder that ties a widget's colour to ports,
 * and padding attributes. The plain theme tests build a Theme by hand or load it from the test
 * resources. The Holder tests use a fixture with a whole test editor, whose theme must be loaded
 * before the holder is initialised. Ports are then changed directly and the holder is told through
 * notify(), as a widget would do it.
 */
#include <gtest/gtest.h>

#include <string>

#include <math.h>
#include <core/color.h>
#include <metadata/units.h>
#include <ui/color_holder.h>
#include <ui/padding.h>
#include <ui/plugin_ui.h>
#include <ui/support/recording_widget.h>
#include <ui/support/test_editor.h>
#include <ui/support/test_resources.h>
#include <ui/support/test_variant.h>
#include <ui/theme.h>

namespace urx
{
    namespace
    {
        // Channels come from divisions such as 128 / 255, so they are compared with a small
        // tolerance instead of exactly.
        void expect_rgb(const Color &c, float r, float g, float b)
        {
            EXPECT_NEAR(c.red(), r, 1e-6f);
            EXPECT_NEAR(c.green(), g, 1e-6f);
            EXPECT_NEAR(c.blue(), b, 1e-6f);
        }
    }

    TEST(Theme, ParsesColourTexts)
    {
        // The digits after # are split into three equal groups, each scaled by its own largest
        // value. In "#ff8000" the middle group is 0x80, giving 128 / 255; in "#000fff000" it is
        // 0xfff of 0xfff, giving 1. "#0f" fails because two digits cannot be split in three,
        // "#0g0" because g is no hex digit.
        struct { const char *text; bool ok; float r, g, b; } cases[] =
        {
            { "#f00",           true,  1.0f, 0.0f, 0.0f },
            { "#ff8000",        true,  1.0f, 128.0f / 255.0f, 0.0f },
            { "#fff",           true,  1.0f, 1.0f, 1.0f },
            { "#FFFFFF",        true,  1.0f, 1.0f, 1.0f },
            { "  #0f0",         true,  0.0f, 1.0f, 0.0f },
            { "#000fff000",     true,  0.0f, 1.0f, 0.0f },
            { "#0f",            false, 0, 0, 0 },
            { "#0g0",           false, 0, 0, 0 },
            { "#",              false, 0, 0, 0 },
            { "red",            false, 0, 0, 0 },
        };
        // One theme serves all rows, so "x" is added repeatedly and a name already present must
        // not make addColor() fail.
        Theme theme;
        for (auto &c: cases)
        {
            // Starts from mid grey, so a lookup that leaves the colour alone fails the check in
            // both branches.
            Color col(0.5f, 0.5f, 0.5f);
            EXPECT_EQ(theme.addColor("x", c.text), c.ok) << c.text;
            EXPECT_EQ(theme.getColor(c.text, &col), c.ok) << c.text;
            if (c.ok)
                expect_rgb(col, c.r, c.g, c.b);
            else
                expect_rgb(col, 0, 0, 0);       // no "default": black
        }

        // The @ form is read as hue, saturation and lightness. The alpha is set before the lookup
        // to show that getColor() replaces the colour channels and nothing else.
        Color hsl;
        hsl.alpha(0.25f);
        ASSERT_TRUE(theme.getColor("@000", &hsl));
        float h, s, l;
        hsl.get_hsl(h, s, l);
        EXPECT_EQ(h + s + l, 0.0f);
        expect_rgb(hsl, 0, 0, 0);
        EXPECT_EQ(hsl.alpha(), 0.25f);          // transparency untouched
        // One bad digit spoils the whole component, and upper and lower case may be mixed.
        EXPECT_EQ(Theme::readComponent("fG", 2), -1);
        EXPECT_EQ(Theme::readComponent("fF", 2), 255);
    }

    TEST(Theme, ComponentsStopWhereALongEnds)
    {
        // The longest component a long holds reads whole; one digit more is
        // refused, not wrapped (8 digits overflow a 32-bit long).
        const size_t most = Theme::MAX_COMPONENT_DIGITS;
        // Each hex digit takes 4 bits: 15 digits need 60 of the 63 value bits of a 64-bit long,
        // and 7 digits need 28 of 31.
        EXPECT_EQ(most, sizeof(long) == 8 ? 15u : 7u);
        const std::string all_f(most, 'f');
        EXPECT_EQ(Theme::readComponent(all_f.c_str(), most), long((1ull << (4 * most)) - 1));
        const std::string longer(most + 1, 'f');
        EXPECT_EQ(Theme::readComponent(longer.c_str(), most + 1), -1);

        float r = -1, g = -1, b = -1;
        // Three groups of the longest size: all zeros, all f and all 8. The last gives 0x88..8 /
        // 0xff..f, which is 8 / 15 for any number of digits.
        const std::string grey = std::string(most, '0') + all_f + std::string(most, '8');
        ASSERT_TRUE(Theme::getComponents(grey.c_str(), r, g, b));
        EXPECT_EQ(r, 0.0f);
        EXPECT_EQ(g, 1.0f);
        EXPECT_NEAR(b, 8.0 / 15.0, 1e-6);
        const std::string too_long = std::string(most + 1, '0') + longer + std::string(most + 1, '8');
        EXPECT_FALSE(Theme::getComponents(too_long.c_str(), r, g, b));
        EXPECT_EQ(r, 0.0f);
    }

    TEST(Theme, LoadsTheDocumentAndReportsItsFaults)
    {
        Theme theme;
        // Google Test allows one stderr capture at a time, so each one is closed by
        // GetCapturedStderr() before the next starts.
        testing::internal::CaptureStderr();
        // Faulty entries are reported or dropped one by one; the load as a whole still succeeds.
        ASSERT_TRUE(theme.load("faulty_theme.xml", &test_resource_set));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "[ERR] \"value\" attribute expected for tag <novalue>\n"
                  "[ERR] unexpected tag <other>\n");

        Color c;
        ASSERT_TRUE(theme.findColor("twice", &c));
        expect_rgb(c, 0, 1, 0);                 // the later one wins
        EXPECT_FALSE(theme.findColor("novalue", &c));
        EXPECT_FALSE(theme.findColor("invalid", &c));
        EXPECT_FALSE(theme.findColor("named", &c));     // a theme colour cannot name another
        EXPECT_FALSE(theme.findColor("child", &c));
        EXPECT_TRUE(theme.findColor("late", &c));
        EXPECT_TRUE(theme.getColor(C_BACKGROUND, &c));

        // A failed lookup copies "default".
        Color d;
        // The result is false although d is filled in, so a caller can use the fallback colour and
        // still learn that the name was not found.
        EXPECT_FALSE(theme.getColor(static_cast<const char *>(nullptr), &d));
        expect_rgb(d, 0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f);
        EXPECT_FALSE(theme.getColor("unknown", &d));
        expect_rgb(d, 0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f);

        Theme other;
        testing::internal::CaptureStderr();
        // A wrong root tag is reported and yields no colours, yet load() returns true; a document
        // that does not exist makes it return false.
        EXPECT_TRUE(other.load("wrong_theme.xml", &test_resource_set));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ERR] expected root tag <theme>\n");
        EXPECT_FALSE(other.findColor("red", &c));
        EXPECT_FALSE(other.load("absent.xml", &test_resource_set));
    }

    // Members are built in this order and destroyed in reverse: the home directory exists before
    // the editor starts, and the holder goes before the editor whose widget it refers to.
    class Holder: public ::testing::Test
    {
        protected:
            test::TempHome      home;
            test::TestEditor    e { &test::test_variant_metadata, &test_resource_set, false };
            test::RecordingWidget *owner = nullptr;
            ColorHolder         c;

            void SetUp() override
            {
                // Has to come before init(), which takes the starting colour C_GRAPH_MESH from the
                // theme.
                e.ui->theme().load("theme.xml", &test_resource_set);
                owner = static_cast<test::RecordingWidget *>(e.ui->createWidget(W_LED));
                // A_ID fills the slot for the red port, as the port test below relies on.
                // NO_ATTRIBUTE leaves a slot that no attribute can set.
                c.init(owner, C_GRAPH_MESH, A_COLOR, A_ID, ColorHolder::NO_ATTRIBUTE, ColorHolder::NO_ATTRIBUTE,
                       A_HUE_ID, A_SAT_ID, A_LIGHT_ID);
            }
    };

    TEST_F(Holder, StartsFromTheThemeAndTakesColourAttributes)
    {
        expect_rgb(c, 0, 1, 0);
        EXPECT_TRUE(c.set(A_COLOR, "#f00"));
        expect_rgb(c, 1, 0, 0);
        EXPECT_TRUE(c.set(A_COLOR, "background"));
        expect_rgb(c, 0.8f, 0.8f, 0.8f);
        EXPECT_FALSE(c.set(A_BG_COLOR, "#fff"));        // not this holder's attribute
        // The attribute belongs to this holder, but the editor has no port of that name, so
        // nothing is bound.
        EXPECT_FALSE(c.set(A_HUE_ID, "missing"));

        ColorHolder lone;
        EXPECT_FALSE(lone.set(A_COLOR, "#fff"));        // no owner, no editor
    }

    TEST_F(Holder, KeepsComponentPortsInStep)
    {
        // Ports: red on g0, hue/saturation/lightness on abc_0..abc_2.
        test::TestUIPort *red = e.find("g0"), *h = e.find("abc_0"), *s = e.find("abc_1"), *l = e.find("abc_2");
        ASSERT_TRUE(c.set(A_ID, "g0"));
        ASSERT_TRUE(c.set(A_HUE_ID, "abc_0"));
        ASSERT_TRUE(c.set(A_SAT_ID, "abc_1"));
        ASSERT_TRUE(c.set(A_LIGHT_ID, "abc_2"));
        c.set_rgb(0, 0, 0);

        // Passes port notifications back into the holder, as a widget would. Each port the holder
        // writes therefore calls it again, and it has to end that loop itself.
        struct Forward: public IUIPortListener
        {
            ColorHolder *c; int calls = 0;
            void notify(IUIPort *p) override { ++calls; c->notify(p); }
        } fwd;
        fwd.c = &c;
        for (IUIPort *p: { (IUIPort *)red, (IUIPort *)h, (IUIPort *)s, (IUIPort *)l })
            p->bind(&fwd);

        // Assigning value notifies nobody; the direct call below starts the update. Pure red is
        // hue 0, saturation 1 and lightness (1 + 0) / 2 = 0.5, which the holder must write to the
        // other three ports.
        red->value = 1.0f;
        EXPECT_TRUE(c.notify(red));
        expect_rgb(c, 1, 0, 0);
        EXPECT_NEAR(h->value, 0.0f, 1e-6f);
        EXPECT_NEAR(s->value, 1.0f, 1e-6f);
        EXPECT_NEAR(l->value, 0.5f, 1e-6f);
        EXPECT_EQ(fwd.calls, 4);                    // every port notified once, nothing further

        // A NaN is ignored rather than chased around the ports for ever.
        fwd.calls = 0;
        // NaN differs even from itself, so a plain "has it changed" test would be true each time.
        // notify() still returns true, because the port is one of the holder's own.
        h->value = NAN;
        EXPECT_TRUE(c.notify(h));
        expect_rgb(c, 1, 0, 0);
        EXPECT_EQ(fwd.calls, 0);
        EXPECT_FALSE(c.notify(e.find("gain")));
    }

    TEST(Padding, TakesTheFourSides)
    {
        Padding p;
        EXPECT_TRUE(p.set(A_PAD_LEFT, "x"));
        EXPECT_EQ(p.left(), 0u);
        EXPECT_TRUE(p.set(A_PAD_TOP, "3"));
        EXPECT_TRUE(p.set(A_PAD_RIGHT, "4"));
        EXPECT_TRUE(p.set(A_PAD_BOTTOM, "5"));
        // set() returns true when the attribute is a padding side, even if the text is unusable.
        // The number here is too large, so the 5 set before stays, just as "x" left the left side
        // at 0.
        EXPECT_TRUE(p.set(A_PAD_BOTTOM, "99999999999999999999"));
        EXPECT_EQ(p.top(), 3u);
        EXPECT_EQ(p.right(), 4u);
        EXPECT_EQ(p.bottom(), 5u);
        EXPECT_FALSE(p.set(A_PADDING, "7"));
    }
}
