#include <gtest/gtest.h>

#include <ui/color_names.h>
#include <ui/widget_attributes.h>
#include <ui/widget_tags.h>

namespace urx
{
    TEST(NameTables, LookupsMatchTheDocumentedIndexes)
    {
        EXPECT_EQ(widget_type("plugin"), W_PLUGIN);
        EXPECT_EQ(widget_type("window"), 32);
        EXPECT_EQ(widget_attribute("padding"), 20);
        EXPECT_EQ(widget_attribute("activity2_id"), 85);
        EXPECT_EQ(color_id("group_color"), 27);
        EXPECT_STREQ(widget_type(W_DOT), "dot");
        EXPECT_STREQ(color_name(C_BACKGROUND), "background");
    }

    TEST(NameTables, EveryNameMapsBackToItsIndex)
    {
        for (int i = 0; i < W_TOTAL; ++i)
            EXPECT_EQ(widget_type(widget_type(widget_t(i))), i) << i;
        for (int i = 0; i < A_TOTAL; ++i)
            EXPECT_EQ(widget_attribute(widget_attributes[i]), i) << i;
        for (int i = 0; i < C_TOTAL; ++i)
            EXPECT_EQ(color_id(color_name(color_t(i))), i) << i;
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
        EXPECT_EQ(color_name(color_t(28)), nullptr);
        EXPECT_EQ(color_name(color_t(-1)), nullptr);
        EXPECT_EQ(widget_type(widget_t(33)), nullptr);
        EXPECT_EQ(widget_type(W_UNKNOWN), nullptr);
    }
}
