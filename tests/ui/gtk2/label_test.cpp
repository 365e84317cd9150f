// Labels: fixed texts, port names and values as Pango markup.
#include <string.h>
#include <string>
#include <gtest/gtest.h>
#include <metadata/format.h>
#include <metadata/units.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>
#include <ui/support/test_variant.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            // The theme's label_text on background.
            const std::string SPAN = "<span foreground=\"#000000\" background=\"#cccccc\">";

            // Returns the label's source string with its span tags and entities still in it, so a
            // test can compare colours and sizes as well as text. GTK owns the returned
            // characters. Building a std::string copies them, so the result stays valid if the
            // label changes later.
            std::string markup(Gtk2Widget *w)
            {
                return gtk_label_get_label(GTK_LABEL(w->widget()));
            }

            // Returns what the user reads: GTK has already parsed the markup, so the tags are gone
            // and entities are plain characters again.
            std::string text(Gtk2Widget *w)
            {
                return gtk_label_get_text(GTK_LABEL(w->widget()));
            }

            // Builds the expected number with the same format_value call settings for each test,
            // from the port's value at the time of the call. It must be called again after a value
            // change; a string kept from before would hold the old number. The precision -1 stands
            // for automatic.
            std::string formatted(const TestUIPort *p)
            {
                char v[128];
                format_value(v, sizeof(v), p->metadata(), p->value, -1);
                return v;
            }

            // 60 ASCII letters and three two-byte characters: longer than
            // the label's 64-byte buffer, with a character across its end.
            const char LONG_NAME[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xc3\xa9\xc3\xa9\xc3\xa9";

            // The second entry, with a null id, ends the table.
            const port_t long_ports[] =
            {
                { "long", LONG_NAME, UNIT_DB, ROLE_CONTROL, 0x006, -10, 10, 0, 0, nullptr, nullptr },
                { nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr }
            };
            const int no_classes[] = { -1 };
            const plugin_metadata_t long_metadata =
            {
                "Long", "Long names", "LN1", nullptr, "long_names", "lngn", 0x1, 0x010000,
                no_classes, long_ports, nullptr
            };
        }

        TEST(Gtk2Label, ValueWithUnitOnTheNextLineOrTheSame)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            TestUIPort *gain = ed.find("gain");
            Gtk2Widget *below = ed.create(W_VALUE, { { "id", "gain" } });
            Gtk2Widget *beside = ed.create(W_VALUE, { { "id", "gain" }, { "same_line", "true" } });
            Gtk2Widget *bare = ed.create(W_VALUE, { { "id", "gain" }, { "detailed", "false" } });
            // Without attributes the unit goes on a second line. same_line swaps the line break
            // for one space, and detailed=false drops both the separator and the unit.
            EXPECT_EQ(SPAN + formatted(gain) + "\ndB</span>", markup(below));
            EXPECT_EQ(SPAN + formatted(gain) + " dB</span>", markup(beside));
            EXPECT_EQ(SPAN + formatted(gain) + "</span>", markup(bare));

            // The value follows its port.
            gain->setValue(3.0f);
            // The label is compared after this notification, and the expected text is computed
            // afresh from the new value, so a label still showing the old number fails.
            gain->notifyAll();
            EXPECT_EQ(SPAN + formatted(gain) + "\ndB</span>", markup(below));
            EXPECT_NE(std::string::npos, markup(below).find(formatted(gain)));
        }

        TEST(Gtk2Label, ParamShowsNameAndUnit)
        {
            struct case_t { const char *id; const char *detailed; const char *expected; };
            // The unit appears in parentheses after the name. detailed=false removes it, and
            // "count" shows that a port without a unit gets no empty parentheses even when
            // detailed is true.
            const case_t cases[] =
            {
                { "gain",  "true",  "Gain (dB)" },
                { "gain",  "false", "Gain" },
                { "time",  "true",  "Time (ms)" },
                { "count", "true",  "Count" },
            };
            Gtk2Editor ed(&test_variant_metadata, false);
            for (const case_t &c: cases)
            {
                Gtk2Widget *w = ed.create(W_PARAM, { { "id", c.id }, { "detailed", c.detailed } });
                EXPECT_EQ(SPAN + c.expected + "</span>", markup(w)) << c.id << " detailed=" << c.detailed;
            }
            // The units attribute replaces the port's own unit in the text, so ms becomes s. As
            // detailed is left out here, this also shows that the unit is on by default.
            Gtk2Widget *other = ed.create(W_PARAM, { { "id", "time" }, { "units", "s" } });
            EXPECT_EQ(SPAN + "Time (s)</span>", markup(other));
        }

        TEST(Gtk2Label, FixedTextAndPortName)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            EXPECT_EQ(SPAN + "Gain</span>", markup(ed.create(W_LABEL, { { "id", "gain" } })));
            // An explicit text wins over the port's name, although the id is valid.
            EXPECT_EQ(SPAN + "Own</span>", markup(ed.create(W_LABEL, { { "id", "gain" }, { "text", "Own" } })));
            // An unknown id still yields a widget, with an empty span. The markup helper uses the
            // pointer unchecked, so a null from create would crash here instead of failing the
            // comparison.
            EXPECT_EQ(SPAN + "</span>", markup(ed.create(W_LABEL, { { "id", "nonexistent" } })));
            // Texts are shown literally.
            Gtk2Widget *special = ed.create(W_LABEL, { { "text", "a<b & c" } });
            // The text must be escaped before it goes inside the span, since Pango would otherwise
            // read "<b" as the start of a tag and reject the markup.
            EXPECT_EQ(SPAN + "a&lt;b &amp; c</span>", markup(special));
            EXPECT_EQ("a<b & c", text(special));
            // A fixed label is not bound: its port's changes leave it alone.
            Gtk2Widget *named = ed.create(W_LABEL, { { "id", "gain" } });
            ed.find("gain")->notifyAll();
            EXPECT_EQ(SPAN + "Gain</span>", markup(named));
        }

        TEST(Gtk2Label, FontSizeAndColours)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            // The comparison covers the whole string, so the order of the attributes counts too.
            // The size is the font size times 1000, so 10.5 gives 10500, and the short colours are
            // written out with six digits: #f00 becomes #ff0000.
            EXPECT_EQ("<span foreground=\"#ff0000\" background=\"#0000ff\" size=\"10500\">x</span>",
                      markup(ed.create(W_LABEL, { { "text", "x" }, { "font_size", "10.5" },
                                                  { "color", "#f00" }, { "bg_color", "#00f" } })));
            // A size of zero or one far too large leaves the size attribute out altogether, and
            // the label keeps the default font size.
            EXPECT_EQ(SPAN + "x</span>", markup(ed.create(W_LABEL, { { "text", "x" }, { "font_size", "0" } })));
            EXPECT_EQ(SPAN + "x</span>", markup(ed.create(W_LABEL, { { "text", "x" }, { "font_size", "1e30" } })));
        }

        TEST(Gtk2Label, AlignmentChoosesTheJustification)
        {
            struct case_t { const char *halign; GtkJustification j; float x; };
            // The rows sit on both sides of the changes: left still holds at 0.29, centre covers
            // 0.5 and 0.6, and 1 is right. The inputs 0 and -1 end with the same alignment 0.0 but
            // different justifications, so the choice must come from the attribute's raw value,
            // before GTK limits it.
            const case_t cases[] =
            {
                { "0", GTK_JUSTIFY_LEFT, 0.0f }, { "0.29", GTK_JUSTIFY_LEFT, 0.29f },
                { "0.5", GTK_JUSTIFY_CENTER, 0.5f }, { "0.6", GTK_JUSTIFY_CENTER, 0.6f },
                { "1", GTK_JUSTIFY_RIGHT, 1.0f },
                { "-1", GTK_JUSTIFY_FILL, 0.0f }     // GTK keeps alignments within 0..1
            };
            Gtk2Editor ed(&test_variant_metadata, false);
            for (const case_t &c: cases)
            {
                Gtk2Widget *w = ed.create(W_LABEL, { { "text", "x" }, { "halign", c.halign }, { "valign", "0.25" } });
                EXPECT_EQ(c.j, gtk_label_get_justify(GTK_LABEL(w->widget()))) << c.halign;
                gfloat x, y;
                gtk_misc_get_alignment(GTK_MISC(w->widget()), &x, &y);
                EXPECT_FLOAT_EQ(c.x, x) << c.halign;
                EXPECT_FLOAT_EQ(0.25f, y);
            }
        }

        TEST(Gtk2Label, LongTextIsCutAtACharacterBoundary)
        {
            Gtk2Editor ed(&long_metadata, false);
            Gtk2Widget *w = ed.create(W_PARAM, { { "id", "long" } });
            // 63 bytes fit; the third character would start at byte 62.
            std::string expected(LONG_NAME, 62);
            // The 60 letters and the first two-byte character make 62 bytes. The next character
            // needs bytes 62 and 63, but byte 63 holds the terminating zero, so the whole
            // character is dropped. The unit that would follow the name is lost as well.
            EXPECT_EQ(expected, text(w));
            // Half a character at the end would be invalid UTF-8, which Pango refuses. The length
            // -1 makes the check run to the terminating zero, and the temporary string lives until
            // the statement ends.
            EXPECT_TRUE(g_utf8_validate(text(w).c_str(), -1, NULL));
        }

        TEST(Gtk2Label, ShowsOnTheDisplay)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            Gtk2Widget *box = ed.create(W_VBOX, {}, {
                ed.create(W_PARAM, { { "id", "gain" } }),
                ed.create(W_VALUE, { { "id", "gain" } }),
                ed.create(W_LABEL, { { "text", "Fixed" }, { "font_size", "14" } }) });
            ed.show(box->widget());
            save_screenshot(ed.window, "labels");
            GtkRequisition r;
            gtk_widget_size_request(box->widget(), &r);
            // Text size depends on the fonts installed, so the test asks just for a size above
            // zero and leaves the looks to the screenshot.
            EXPECT_GT(r.width, 0);
            EXPECT_GT(r.height, 0);
        }

        TEST(Gtk2Label, BadPrecisionKeepsAutomatic)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            TestUIPort *time = ed.find("time");
            // This label has no precision attribute and serves as the reference: a negative
            // precision must give the same markup. With detailed=false the unit stays out, so the
            // number alone is compared.
            Gtk2Widget *automatic = ed.create(W_VALUE, { { "id", "time" }, { "detailed", "false" } });
            Gtk2Widget *bad = ed.create(W_VALUE, { { "id", "time" }, { "detailed", "false" }, { "precision", "-3" } });
            EXPECT_EQ(markup(automatic), markup(bad));
            char v[128];
            // A valid precision must reach the formatter unchanged, so the expected text passes 3
            // directly instead of the -1 used by the formatted helper.
            format_value(v, sizeof(v), time->metadata(), time->value, 3);
            EXPECT_EQ(SPAN + v + "</span>",
                      markup(ed.create(W_VALUE, { { "id", "time" }, { "detailed", "false" }, { "precision", "3" } })));
        }
    }
}
