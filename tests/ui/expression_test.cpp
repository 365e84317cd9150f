/*
 * Runs texts through parse() and evaluate() against ports whose values the fixture sets, and
 * checks the result, the refusal or the listeners left behind. One Expression serves a whole test,
 * since a new parse() replaces the former text. A port change reaches the expression, which passes
 * it on to its owner, and the next evaluate() uses the new value.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <string>
#include <ui/expression.h>
#include <ui/plugin_ui.h>
#include <ui/support/test_editor.h>
#include <ui/support/test_variant.h>

namespace urx
{
    class ExpressionTest: public ::testing::Test
    {
        protected:
            // Declared first, so it is constructed before the editor and destroyed after it.
            test::TempHome          home;
            test::TestEditor        e { &test::test_variant_metadata, &builtin_resource_set, false };
            test::CountingListener  owner;
            Expression              expr;

            void SetUp() override
            {
                expr.init(e.ui, &owner);
                e.find("enabled")->value    = 1.0f;     // :a in the cases below
                e.find("mode")->value       = 0.0f;     // :b
                e.find("gain")->value       = 0.3f;     // :c
            }
    };

    TEST_F(ExpressionTest, EvaluatesTheGrammar)
    {
        // Truth begins above 0.3 and no later than 0.5: :gain at 0.3 negates to 1, while 1 && 0.5
        // holds. In 2 < 3 == 1 the right side gives 0, and 2 < 0 is 0; grouping from the left
        // would give 1.
        struct { const char *text; float value; } cases[] =
        {
            { ":enabled | :mode", 1 },
            { ":mode | :enabled", 1 },
            { ":mode || :mode", 0 },
            { "!:gain", 1 },
            { "!!:gain", 0 },
            { "1 - 2 - 3", 2 },                 // right-associative: 1 - (2 - 3)
            { "8 / 4 / 2", 4 },                 // 8 / (4 / 2)
            { "(1 - 2) - 3", -4 },
            { "2 + 3 * 4", 14 },
            { "-2 * -+3", 6 },
            { "true & false", 0 },
            { "TRUE", 1 },
            { "fAlSe", 0 },
            { "0.5", 0.5f },
            { "1 ^ 0", 1 },
            { "1 ^^ 1", 0 },
            { "1 && 0.5", 1 },
            { "3 < 4", 1 }, { "3 > 4", 0 }, { "4 <= 4", 1 }, { "3 >= 4", 0 },
            { "3 != 4", 1 }, { "3 <> 3", 0 }, { "3 = 3", 1 }, { "3 == 4", 0 },
            { "2 < 3 == 1", 0 },               // right-associative: 2 < (3 == 1)
            { ":mode ? 1 :2", 2 },              // ":2" is a colon and a number
            { ":enabled ? 5 : 6", 5 },
            { "0 ? 1 : 1 ? 2 : 3", 2 },
            { ":missing + 4", 4 },              // a port nobody has reads as 0
            { " \t\r\n7\n", 7 },
        };
        for (auto &c: cases)
        {
            ASSERT_TRUE(expr.parse(c.text)) << c.text;
            EXPECT_TRUE(expr.valid());
            EXPECT_FLOAT_EQ(expr.evaluate(), c.value) << c.text;
        }
    }

    TEST_F(ExpressionTest, RejectsSyntaxErrors)
    {
        for (const char *text: { "", "   ", "trueX", ":mode ? 1 :x", ":mode ? 1", "1e50", "(1",
                                 "1)", "1 +", "* 2", "@", ": mode", "1 2" })
        {
            // A refused text leaves the expression invalid; evaluating it is still allowed and
            // gives 0.
            EXPECT_FALSE(expr.parse(text)) << text;
            EXPECT_FALSE(expr.valid()) << text;
            EXPECT_EQ(expr.evaluate(), 0.0f);
        }
        // A port name may have 127 characters; the 128th makes the text invalid.
        std::string long_name = ":" + std::string(128, 'a');
        EXPECT_FALSE(expr.parse(long_name.c_str()));
        EXPECT_TRUE(expr.parse((":" + std::string(127, 'a')).c_str()));

        // Null is accepted as no expression at all: parse() succeeds, yet valid() is false.
        EXPECT_TRUE(expr.parse(nullptr));
        EXPECT_FALSE(expr.valid());
    }

    TEST_F(ExpressionTest, BoundsTheNesting)
    {
        std::string deep(100000, '(');
        EXPECT_FALSE(expr.parse(deep.c_str()));
        // Operators group to the right, so each +1 nests one level deeper and a long flat sum must
        // hit the limit just as brackets do.
        std::string chain = "1";
        for (int i = 0; i < 100000; ++i)
            chain += "+1";
        EXPECT_FALSE(expr.parse(chain.c_str()));
        EXPECT_FALSE(expr.parse(std::string(100000, '!').append("1").c_str()));
        EXPECT_TRUE(expr.parse("((((((1))))))+1+1+1+1+1+1+1+1"));
        EXPECT_EQ(expr.evaluate(), 9.0f);
    }

    TEST_F(ExpressionTest, ComparesNaNAsUnequal)
    {
        e.find("gain")->value = NAN;
        // NaN differs from itself, so != gives 1 and == gives 0 though both sides read the same
        // port.
        for (auto c: { std::make_pair(":gain != :gain", 1.0f), std::make_pair(":gain == :gain", 0.0f) })
        {
            ASSERT_TRUE(expr.parse(c.first));
            EXPECT_EQ(expr.evaluate(), c.second) << c.first;
        }
    }

    TEST_F(ExpressionTest, FollowsItsPortsUntilReplacedOrDestroyed)
    {
        test::TestUIPort *mode = e.find("mode");
        ASSERT_TRUE(expr.parse(":mode == 2 & :enabled"));
        EXPECT_EQ(expr.evaluate(), 0.0f);
        // Writing the field alone tells nobody; notifyAll() is what reaches the listeners.
        mode->value = 2.0f;
        mode->notifyAll();
        ASSERT_EQ(owner.seen.size(), 1u);
        EXPECT_EQ(owner.seen[0], mode);
        EXPECT_EQ(expr.evaluate(), 1.0f);

        ASSERT_TRUE(expr.parse("1"));
        // A constant needs no port, so the binding of the former text must be gone.
        EXPECT_EQ(mode->listener_count(), 0u);
        ASSERT_TRUE(expr.parse(":mode"));
        EXPECT_EQ(mode->listener_count(), 1u);
        expr.destroy();
        EXPECT_EQ(mode->listener_count(), 0u);
        // The port is named before the syntax error, so this checks that a failed parse leaves no
        // binding behind.
        EXPECT_FALSE(expr.parse(":mode +"));
        EXPECT_EQ(mode->listener_count(), 0u);
    }

    TEST_F(ExpressionTest, ShortCircuitsAndTernarySkipTheOtherSide)
    {
        // Division by zero in an unused branch must not leak into the result.
        ASSERT_TRUE(expr.parse("0 & (1 / 0)"));
        EXPECT_EQ(expr.evaluate(), 0.0f);
        ASSERT_TRUE(expr.parse("1 | (0 / 0)"));
        EXPECT_EQ(expr.evaluate(), 1.0f);
        ASSERT_TRUE(expr.parse("1 ? 3 : 1 / 0"));
        EXPECT_EQ(expr.evaluate(), 3.0f);
        // Where the division is used it is no error: the result is infinity.
        ASSERT_TRUE(expr.parse("1 / 0"));
        EXPECT_TRUE(isinf(expr.evaluate()));
    }
}
