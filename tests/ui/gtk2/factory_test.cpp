// The factory builds toolkit widgets that show on a real display.
#include <gtest/gtest.h>
#include <ui/gtk2/gtk2_widget_factory.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>
#include <ui/support/test_variant.h>

namespace urx
{
    namespace test
    {
        TEST(Gtk2Factory, BodyShowsItsBackgroundColour)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            Gtk2Widget *body = ed.create(W_BODY, { { "bg_color", "#ff8000" } });
            ASSERT_NE(nullptr, body);
            ASSERT_NE(nullptr, body->widget());
            // Fixes the size, so that the pixel positions checked below are known in advance.
            gtk_widget_set_size_request(body->widget(), 40, 30);

            ed.show(body->widget());
            // "#ff8000": 0x80 / 0xff of full green.
            const rgb_t orange = to_rgb(1.0f, 128.0f / 255.0f, 0.0f);
            Snapshot shot(body->widget());
            ASSERT_TRUE(shot.valid());
            EXPECT_EQ(40, shot.width());
            EXPECT_EQ(30, shot.height());
            // The middle and two opposite corners are compared exactly; (39, 29) is the last pixel
            // of a 40 x 30 widget, so a border or an unfilled edge would fail here.
            EXPECT_EQ(orange, shot.at(20, 15));
            EXPECT_EQ(orange, shot.at(0, 0));
            EXPECT_EQ(orange, shot.at(39, 29));
            shot.save("factory_body");
        }

        TEST(Gtk2Factory, GraphKindsComeFromTheBaseFactory)
        {
            Gtk2Editor ed(&test_variant_metadata, false);
            IWidget *text = ed.ui->createWidget(W_TEXT);
            ASSERT_NE(nullptr, text);
            EXPECT_EQ(W_TEXT, text->getClass());
            // The object exists but is no toolkit widget, so the cast must give null rather than a
            // wrong pointer.
            EXPECT_EQ(nullptr, Gtk2Widget::cast(text));
            // These two kinds have no widget of their own, so null is the expected answer and not
            // an error.
            EXPECT_EQ(nullptr, ed.ui->createWidget(W_ROW));
            EXPECT_EQ(nullptr, ed.ui->createWidget(W_WINDOW));
            // None of the calls above may have left a root widget behind.
            EXPECT_EQ(nullptr, ed.factory->root_widget());
        }
    }
}
