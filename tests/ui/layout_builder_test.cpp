/*
 * Builds XML layouts with ui_builder on top of widgets that only record what is done to them, then
 * compares the outcome. The fixture loads the theme and runs the builder; the tests then find
 * boxes by their id attribute and read the texts of their children, the journal of calls or the
 * builder's variables. The lookups read what the factory has recorded, so build() has to come
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <ui/layout/ui_builder.h>
#include <ui/plugin_ui.h>
#include <ui/support/recording_widget.h>
#include <ui/support/test_editor.h>
#include <ui/support/test_resources.h>
#include <ui/support/test_variant.h>

namespace urx
{
    using test::RecordingWidget;

    // gtest makes a new fixture for each test, so the factory's records start out empty.
    class LayoutBuilder: public ::testing::Test
    {
        protected:
            // Declared before the editor, so it is set up first and removed last, and the editor
            // lives wholly within it.
            test::TempHome      home;
            test::TestEditor    e { &test::test_variant_metadata, &test_resource_set, false };

            bool build(const char *name)
            {
                e.ui->theme().load("theme.xml", &test_resource_set);
                // The builder and its loop variables are gone on return; a test that wants the
                // variables makes its own.
                ui_builder b(e.ui);
                return b.build(name);
            }

            RecordingWidget *box(const char *id)
            {
                for (RecordingWidget *w: e.factory->created)
                {
                    const char *v = w->attribute("id");
                    // A widget without the attribute yields a null pointer, which must not reach
                    // std::string.
                    if ((v != nullptr) && (std::string(v) == id))
                        return w;
                }
                return nullptr;
            }

            // Texts of the box's label children, in order.
            std::vector<std::string> labels(const char *id)
            {
                std::vector<std::string> res;
                RecordingWidget *b = box(id);
                // A missing box gives the same empty list as a box without labels.
                if (b == nullptr)
                    return res;
                for (IWidget *c: b->children)
                {
                    RecordingWidget *r = dynamic_cast<RecordingWidget *>(c);
                    // Looks at direct children only; nested boxes carry no text and are passed
                    // over.
                    if ((r != nullptr) && (r->attribute("text") != nullptr))
                        res.push_back(r->attribute("text"));
                }
                return res;
            }
    };

    typedef std::vector<std::string> texts;

    TEST_F(LayoutBuilder, LoopsCountByTheirRange)
    {
        ASSERT_TRUE(build("loops.xml"));
        // Both ends of a range are included, here 0 and 3.
        EXPECT_EQ(labels("up"), (texts{ "u0", "u1", "u2", "u3" }));
        EXPECT_EQ(labels("down"), (texts{ "d3", "d2", "d1", "d0" }));
        // A step that points away from the end gives no turns at all, and neither does a step of
        // 0.
        EXPECT_EQ(labels("positive_step_down"), texts{});
        EXPECT_EQ(labels("negative_step_up"), texts{});
        EXPECT_EQ(labels("no_id"), texts{});
        EXPECT_EQ(labels("zero_step"), texts{});
        EXPECT_EQ(labels("step3"), (texts{ "s1", "s4", "s7" }));
        EXPECT_EQ(labels("bad_step"), texts{});         // no digits: a step of 0
        // Near the end of the 64-bit range the counter stops instead of wrapping.
        EXPECT_EQ(labels("limit"), (texts{ "o9223372036854775806" }));
    }

    TEST_F(LayoutBuilder, NestedLoopsSeeTheOuterValue)
    {
        ASSERT_TRUE(build("loops.xml"));
        // The inner loop starts at the outer value: 1 gives n11 and n12, 2 gives n22.
        EXPECT_EQ(labels("nested"), (texts{ "n11", "n12", "n22" }));
        EXPECT_EQ(labels("deep"), (texts{ "000", "001", "010", "011", "100", "101", "110", "111" }));

        RecordingWidget *cols = box("columns");
        ASSERT_NE(cols, nullptr);
        ASSERT_EQ(cols->children.size(), 2u);
        // The counter is put into the id as well, so the two turns make boxes that can be told
        // apart.
        EXPECT_EQ(labels("col0"), texts{ "c0" });
        EXPECT_EQ(labels("col1"), texts{ "c1" });
    }

    TEST_F(LayoutBuilder, SubstitutesOnlyCompleteReferencesToTheLoopVariable)
    {
        ASSERT_TRUE(build("loops.xml"));
        // With i at 5 only the complete ${i} is replaced; another name, an empty name and a
        // missing brace stay as written.
        EXPECT_EQ(labels("refs"), texts{ "a5b ${j} ${} ${i" });
    }

    TEST_F(LayoutBuilder, SkipsUnknownAndControlElementsWithTheirSubtrees)
    {
        ASSERT_TRUE(build("loops.xml"));
        EXPECT_EQ(labels("unknown"), (texts{ "k0", "k1" }));
        EXPECT_EQ(labels("control"), texts{ "kept" });
        // Searches all widgets created, not one box, so a skipped text is noticed wherever it
        // turns up.
        for (RecordingWidget *w: e.factory->created)
        {
            const char *t = w->attribute("text");
            EXPECT_TRUE((t == nullptr) || ((std::string(t) != "hidden") && (std::string(t) != "skipped")));
        }
    }

    TEST_F(LayoutBuilder, WidgetSeesAttributesBeginChildrenEndThenItsParent)
    {
        ASSERT_TRUE(build("loops.xml"));
        const std::vector<std::string> &j = e.factory->journal;
        std::vector<std::string> col0;
        // rfind with position 0 tests for a prefix: the box's own calls, plus the line where its
        // parent takes it in.
        for (const std::string &s: j)
            if ((s.rfind("vbox#col0", 0) == 0) || (s.find("add vbox#col0") != std::string::npos))
                col0.push_back(s);
        std::vector<std::string> expected =
        {
            "vbox#col0:set id=col0", "vbox#col0:begin", "vbox#col0:add label", "vbox#col0:end",
            "hbox#columns:add vbox#col0"
        };
        EXPECT_EQ(col0, expected);
    }

    TEST_F(LayoutBuilder, WrongRootIsReportedAndBuildsNothing)
    {
        testing::internal::CaptureStderr();
        // A wrong root is only reported and still returns true; false is for a resource that
        // cannot be found.
        EXPECT_TRUE(build("wrong_root.xml"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ERR] expected root tag <plugin>\n");
        EXPECT_TRUE(e.factory->created.empty());
        EXPECT_FALSE(build("absent.xml"));
    }

    TEST_F(LayoutBuilder, VariablesKeepTheirLastValue)
    {
        ui_builder b(e.ui);
        ASSERT_TRUE(b.build("loops.xml"));
        ui_variable_t *i = b.get_variable("i");
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(b.get_variable("i"), i);
        // Its loop ran over 0 and 1, and the variable stays at the last value used, not one step
        // beyond.
        EXPECT_EQ(b.get_variable("k")->value, 1);
        // Asking for an unknown name creates the variable with the value 0.
        EXPECT_EQ(b.get_variable("fresh")->value, 0);
    }
}
