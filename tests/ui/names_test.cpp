/*
 * Checks the name tables for widget tags, attributes and colours in both directions, from name to
 * index and back. Single entries are pinned by number, full lists written out here pin the order,
 * and the last test covers names and numbers outside the tables. The lists must match the
 * enumerations entry for entry, so a name added to a table has to be added here at the same
 * position.
 */
#include <gtest/gtest.h>

#include <ui/color_names.h>
#include <ui/widget_attributes.h>
#include <ui/widget_tags.h>

namespace urx
{
    TEST(NameTables, LookupsMatchTheDocumentedIndexes)
    {
        EXPECT_EQ(widget_type("plugin"), W_PLUGIN);
        // The last of the 33 tags, as 85 is the last of the 86 attributes and 27 the last of the
        // 28 colours. An entry inserted or dropped anywhere before them would shift these numbers.
        EXPECT_EQ(widget_type("window"), 32);
        EXPECT_EQ(widget_attribute("padding"), 20);
        EXPECT_EQ(widget_attribute("activity2_id"), 85);
        EXPECT_EQ(color_id("group_color"), 27);
        EXPECT_STREQ(widget_type(W_DOT), "dot");
        EXPECT_STREQ(color_name(C_BACKGROUND), "background");
    }

    TEST(NameTables, EveryNameMapsBackToItsIndex)
    {
        // The names layout and theme documents use, in enumeration order,
        // written out independently of the tables under test.
        static const char * const tags[] =
        {
            "plugin", "mstud", "button", "vbox", "hbox", "grid", "row", "cell", "label", "param", "value",
            "indicator", "led", "knob", "group", "align", "switch", "graph", "axis", "marker", "body",
            "mesh", "basis", "center", "combo", "text", "file", "hsep", "vsep", "port", "meter", "dot",
            "window",
        };
        static const char * const attributes[] =
        {
            "width", "height", "size", "text", "rows", "cols", "color", "bg_color", "scale_color",
            "scale_hue_id", "scale_sat_id", "scale_light_id", "border_color", "text_color", "format", "id",
            "balance", "invert", "toggle", "border", "padding", "pad_left", "pad_top", "pad_right",
            "pad_bottom", "vpos", "hpos", "vscale", "hscale", "vspacing", "hspacing", "spacing", "angle",
            "aspect", "units", "valign", "halign", "resizable", "min", "max", "basis", "parallel", "value",
            "visible", "visibility_id", "visibility_key", "proportional", "expand", "fill", "key", "center",
            "logarithmic", "hue_id", "sat_id", "light_id", "coord", "head_id", "tail_id", "fadein_id",
            "fadeout_id", "length_id", "status_id", "mesh_id", "detailed", "transpose", "led", "reversive",
            "type", "font_size", "activity_id", "scroll_id", "vpos_id", "hpos_id", "smooth", "precision",
            "editable", "same_line", "offset", "visibility", "stereo", "id2", "color2", "hue2_id", "sat2_id",
            "light2_id", "activity2_id",
        };
        static const char * const colours[] =
        {
            "background", "hole", "glass", "red", "green", "blue", "yellow", "cyan", "magenta", "black",
            "white", "label_text", "button_face", "knob_cap", "knob_scale", "logo_face", "logo_text",
            "graph_axis", "graph_mesh", "graph_marker", "graph_text", "graph_line", "left_channel",
            "right_channel", "middle_channel", "side_channel", "group_text", "group_color",
        };
        // These have to be ASSERTs: the loops below run up to the enumeration totals, and with a
        // shorter list they would read past its end.
        ASSERT_EQ(sizeof(tags) / sizeof(tags[0]), size_t(W_TOTAL));
        ASSERT_EQ(sizeof(attributes) / sizeof(attributes[0]), size_t(A_TOTAL));
        ASSERT_EQ(sizeof(colours) / sizeof(colours[0]), size_t(C_TOTAL));

        for (int i = 0; i < W_TOTAL; ++i)
        {
            // Checking both directions also rules out duplicates: if one name stood at two
            // indexes, the reverse lookup could return just one of them and would fail for the
            // other.
            EXPECT_STREQ(widget_type(widget_t(i)), tags[i]) << i;
            EXPECT_EQ(widget_type(tags[i]), i) << tags[i];
        }
        for (int i = 0; i < A_TOTAL; ++i)
        {
            EXPECT_STREQ(widget_attributes[i], attributes[i]) << i;
            EXPECT_EQ(widget_attribute(attributes[i]), i) << attributes[i];
        }
        for (int i = 0; i < C_TOTAL; ++i)
        {
            EXPECT_STREQ(color_name(color_t(i)), colours[i]) << i;
            EXPECT_EQ(color_id(colours[i]), i) << colours[i];
        }
        // The slot just past the last name holds null, so code can walk a table without knowing
        // its length.
        EXPECT_EQ(widget_tags[W_TOTAL], nullptr);
        EXPECT_EQ(widget_attributes[A_TOTAL], nullptr);
        EXPECT_EQ(color_names[C_TOTAL], nullptr);
    }

    TEST(NameTables, UnknownNamesAndIdsYieldNothing)
    {
        EXPECT_EQ(widget_type("Plugin"), W_UNKNOWN);        // case-sensitive
        EXPECT_EQ(widget_type(static_cast<const char *>(nullptr)), W_UNKNOWN);
        EXPECT_EQ(widget_attribute("Padding"), A_UNKNOWN);
        EXPECT_EQ(color_id("grey"), C_UNKNOWN);
        // One past the last colour, which is 27; -1 below is just before the first, and 33 is one
        // past "window".
        EXPECT_EQ(color_name(color_t(28)), nullptr);
        EXPECT_EQ(color_name(color_t(-1)), nullptr);
        EXPECT_EQ(widget_type(widget_t(33)), nullptr);
        // The argument is a number here, so a failed lookup by name can be passed straight back
        // and gives null.
        EXPECT_EQ(widget_type(W_UNKNOWN), nullptr);
    }
}
