/*
 * Checks that a StaticFinalizer calls its function one time, when its scope ends and not before,
 * and that a null function is accepted.
 */
#include <gtest/gtest.h>

#include <container/static_finalizer.h>

namespace
{
    int calls = 0;

    void count_call()
    {
        ++calls;
    }

    TEST(StaticFinalizer, RunsItsFunctionOnceAtDestruction)
    {
        calls = 0;
        {
            StaticFinalizer f(count_call);
            EXPECT_EQ(calls, 0);
        }
        EXPECT_EQ(calls, 1);

        {
            StaticFinalizer none(nullptr);
        }
        EXPECT_EQ(calls, 1);
    }
}
