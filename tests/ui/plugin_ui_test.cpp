/*
 * Drives a plugin_ui through a test editor over a small variant: building the layout, showing and
 * hiding widgets, redrawing and tearing down. Some tests let the editor build a layout, others
 * create widgets by hand, pass attributes with set() and finish with end(). Port changes are made
 * by storing a value and calling notifyAll(), after which the widget's state is read. The last
 * test asks the base factory directly, without the recording one.
 */
#include <gtest/gtest.h>

#include <string>
#include <core/color.h>
#include <ui/plugin_ui.h>
#include <ui/support/recording_widget.h>
#include <ui/support/test_editor.h>
#include <ui/support/test_resources.h>
#include <ui/support/test_variant.h>

namespace urx
{
    using test::RecordingWidget;
    using test::TempHome;
    using test::TestEditor;

    class Editor: public ::testing::Test
    {
        protected:
            TempHome    home;
    };

    TEST_F(Editor, BuildsTheVariantLayoutWithTheTheme)
    {
        TestEditor e(&test::test_variant_metadata, &test_resource_set);
        Color c;
        EXPECT_TRUE(e.ui->theme().findColor("twice", &c));
        EXPECT_EQ(e.factory->of_kind(W_PLUGIN).size(), 1u);
        EXPECT_EQ(e.factory->of_kind(W_KNOB).size(), 3u);
        // The meter's "level" is the alias of gain.
        ASSERT_EQ(e.factory->of_kind(W_METER).size(), 1u);
        EXPECT_STREQ(e.factory->of_kind(W_METER)[0]->attribute("id"), "level");
        // Compared by address: an alias leads to the host port itself, not to a wrapper around it.
        EXPECT_EQ(e.ui->port("level"), e.find("gain"));
    }

    TEST_F(Editor, WithoutThemeNothingIsBuiltOrPrinted)
    {
        // Nothing but the end entry, so the editor finds no theme and must stop before it tries
        // the layout.
        static const resource_t empty[] = { { RESOURCE_END, nullptr, nullptr, 0 } };
        static const resource_set_t set = { empty, "", 1 };
        testing::internal::CaptureStderr();
        TestEditor e(&test::test_variant_metadata, &set);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(e.factory->created.empty());
        EXPECT_EQ(e.factory->root_widget(), nullptr);
    }

    TEST_F(Editor, MissingLayoutIsReported)
    {
        // A copy, so the uid can change without touching the metadata other tests share. The
        // resources are the usual ones, so the theme is still found and only the layout, named
        // after the uid, is missing.
        plugin_metadata_t meta  = test::test_variant_metadata;
        meta.lv2_uid            = "no_such_variant";
        testing::internal::CaptureStderr();
        TestEditor e(&meta, &test_resource_set);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "[ERR] Could not build UI from file no_such_variant.xml\n");
    }

    TEST_F(Editor, InitCreatesTheConfigurationPort)
    {
        TestEditor e(&test::test_variant_metadata, &test_resource_set, false);
        IUIPort *p = e.ui->port("ui:mount_stud");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getValue(), 1.0f);
        EXPECT_STREQ(plugin_ui::vConfigMetadata[0].id, "mount_stud");
        EXPECT_EQ(plugin_ui::vConfigMetadata[1].id, nullptr);
    }

    // Adds an editor and hand-made labels to the base fixture. home lives in the base class, so it
    // is constructed before e and destroyed after it.
    class Visibility: public Editor
    {
        protected:
            TestEditor  e { &test::test_variant_metadata, &test_resource_set, false };

            RecordingWidget *widget()
            {
                return static_cast<RecordingWidget *>(e.ui->createWidget(W_LABEL));
            }
    };

    TEST_F(Visibility, BoolPortShowsAtHalf)
    {
        RecordingWidget *w = widget();
        w->set("visibility_id", "enabled");
        w->set("visibility_key", "1");
        w->end();
        // A boolean port is compared with one half instead of being truncated. By the rule for
        // other ports 0.5 would become 0, differ from the key 1 and hide the widget; here it
        // shows, and 0.49 is the first to hide it.
        for (auto c: { std::make_pair(0.5f, true), std::make_pair(0.49f, false), std::make_pair(1.0f, true) })
        {
            e.find("enabled")->value = c.first;
            e.find("enabled")->notifyAll();
            EXPECT_EQ(w->isVisible(), c.second) << c.first;
        }
        EXPECT_GT(w->hides, 0);
    }

    TEST_F(Visibility, OtherPortsCompareTheTruncatedValueWithTheKey)
    {
        RecordingWidget *w = widget();
        w->set("visibility_id", "mode");
        w->set("visibility_key", "2");
        for (auto c: { std::make_pair(2.7f, true), std::make_pair(1.9f, false), std::make_pair(2.0f, true) })
        {
            e.find("mode")->value = c.first;
            e.find("mode")->notifyAll();
            EXPECT_EQ(w->isVisible(), c.second) << c.first;
        }

        // No digits: the key becomes 0; out of range: the key stays.
        w->set("visibility_key", "x");
        e.find("mode")->value = 0.0f;
        e.find("mode")->notifyAll();
        EXPECT_TRUE(w->isVisible());
        // The key is still 0 from the text "x" and mode is still 0, so the widget stays shown.
        w->set("visibility_key", "99999999999999999999");
        EXPECT_TRUE(w->isVisible());
    }

    TEST_F(Visibility, ExpressionWinsAndABadOneFallsBack)
    {
        RecordingWidget *w = widget();
        w->set("visibility_id", "enabled");
        w->set("visibility", ":mode == 1 | :mode == 3");
        w->end();
        EXPECT_FALSE(w->isVisible());               // mode 0, though enabled is 1
        e.find("mode")->value = 3.0f;
        e.find("mode")->notifyAll();
        EXPECT_TRUE(w->isVisible());

        RecordingWidget *f = widget();
        f->set("visibility_id", "enabled");
        f->set("visibility", ":mode ==");           // syntax error
        // Stored without a notification, so end() itself has to read the port. With the expression
        // unusable, visibility_id decides, and a value of 0 hides the widget.
        e.find("enabled")->value = 0.0f;
        f->end();
        EXPECT_FALSE(f->isVisible());

        RecordingWidget *g = widget();
        // No visibility_id this time: when the expression fails to parse, the plain visible
        // attribute is what remains. Setting it again after end() takes effect at once.
        g->set("visible", "FALSE");
        g->set("visibility", "(");
        g->end();
        EXPECT_FALSE(g->isVisible());
        g->set("visible", "1");
        EXPECT_TRUE(g->isVisible());
    }

    TEST_F(Editor, RedrawDrawsQueuedWidgetsAndDefersNewRequests)
    {
        TestEditor e(&test::test_variant_metadata, &test_resource_set, false);
        RecordingWidget *a = static_cast<RecordingWidget *>(e.ui->createWidget(W_KNOB));
        RecordingWidget *b = static_cast<RecordingWidget *>(e.ui->createWidget(W_KNOB));
        EXPECT_FALSE(e.ui->queue_redraw(nullptr));
        EXPECT_TRUE(e.ui->queue_redraw(a));
        // Requests are not merged: a is queued twice and drawn twice in one round. The second
        // redraw() leaves the count at 2, which shows that the queue was emptied.
        EXPECT_TRUE(e.ui->queue_redraw(a));
        EXPECT_TRUE(e.ui->queue_redraw(b));
        e.ui->redraw();
        EXPECT_EQ(a->draws, 2);
        EXPECT_EQ(b->draws, 1);
        e.ui->redraw();
        EXPECT_EQ(a->draws, 2);

        // A request made while drawing waits for the next round.
        struct Requeue: public RecordingWidget
        {
            using RecordingWidget::RecordingWidget;
            // Queues itself again from inside its own drawing. If redraw() served such requests in
            // the same round, it would never return.
            void draw() override { RecordingWidget::draw(); ui->queue_redraw(this); }
        } *r = new Requeue(e.ui, W_KNOB, nullptr);
        // createWidget() did not make this widget, so it is handed to the editor here.
        e.ui->addWidget(r);
        e.ui->queue_redraw(r);
        e.ui->redraw();
        EXPECT_EQ(r->draws, 1);
        e.ui->redraw();
        EXPECT_EQ(r->draws, 2);
    }

    TEST_F(Editor, DestroyUnbindsEverythingItBound)
    {
        TestEditor e(&test::test_variant_metadata, &test_resource_set);
        IUIPort *sp = e.ui->port("abc[sel]");
        RecordingWidget *w = static_cast<RecordingWidget *>(e.ui->createWidget(W_KNOB));
        sp->bind(w);
        e.ui->port("ui:mount_stud")->bind(w);

        // Checked before destroy() so that the zero counts afterwards prove an unbinding and not
        // that nothing was ever bound.
        EXPECT_GT(e.find("enabled")->listener_count(), 0u);
        EXPECT_GT(e.find("mode")->listener_count(), 0u);
        EXPECT_GT(e.find("sel")->listener_count(), 0u);
        e.ui->destroy();

        // A late notification from the adapter reaches no freed object.
        for (test::TestUIPort *p: e.ports)
        {
            EXPECT_EQ(p->listener_count(), 0u) << p->metadata()->id;
            p->notifyAll();
        }
        EXPECT_EQ(e.ui->port("abc[sel]"), nullptr);     // switched ports went with the editor
        EXPECT_EQ(e.ui->port("gain"), nullptr);         // and the host ports were forgotten
        EXPECT_EQ(e.find("gain")->getValue(), 1.0f);    // but not deleted
    }
}

namespace urx
{
    // The base factory makes the toolkit-independent kinds and nothing else.
    TEST_F(Editor, BaseFactoryCreatesTheGraphObjectsAndAliases)
    {
        TestEditor e(&test::test_variant_metadata, &test_resource_set, false);
        IWidgetFactory base(nullptr);
        for (int k = 0; k < W_TOTAL; ++k)
        {
            widget_t kind   = widget_t(k);
            bool expected   = (kind == W_AXIS) || (kind == W_MARKER) || (kind == W_MESH) ||
                              (kind == W_BASIS) || (kind == W_CENTER) || (kind == W_TEXT) ||
                              (kind == W_PORT) || (kind == W_DOT);
            IWidget *w      = base.createWidget(e.ui, kind);
            EXPECT_EQ(w != nullptr, expected) << widget_type(kind);
            if (w != nullptr)
            {
                EXPECT_EQ(w->getClass(), kind);
            }
            // The loop owns what the base factory returns. For the kinds it does not make, w is
            // null and the delete does nothing.
            delete w;
        }
        EXPECT_EQ(base.createWidget(e.ui, "bogus"), nullptr);
        EXPECT_EQ(base.root_widget(), nullptr);
        EXPECT_EQ(base.get_path(), nullptr);
    }
}
