#ifndef URX_TESTS_SUPPORT_OUTPUT_RULE_CHECK_H_
#define URX_TESTS_SUPPORT_OUTPUT_RULE_CHECK_H_

#include <math.h>
#include <string.h>

#include <gtest/gtest.h>

#include <core/port.h>

namespace urx
{
    namespace test
    {
        // An adapter's output of one kind and its output of any kind, on
        // the same description, take the same writes from each of the
        // first three on, cycle by cycle: every value read back keeps the
        // same bits.
        inline void expect_kind_keeps_the_general_rule(IPort &general, IPort &kind)
        {
            const float writes[] = { 0.5f, -0.75f, 0.0f, -0.0f, 9.0f, -9.0f, NAN, -NAN, INFINITY, -INFINITY,
                                     1e-40f, -3.0f, 4.0f, 3.99f, -4.0f, 2.0f };
            const char *id = general.metadata()->id;
            for (size_t start = 0; start < 3; ++start)
            {
                general.pre_process(16);
                kind.pre_process(16);
                for (size_t i = start; i < sizeof(writes) / sizeof(writes[0]); ++i)
                {
                    general.setValue(writes[i]);
                    kind.setValue(writes[i]);
                    const float a = general.getValue(), b = kind.getValue();
                    EXPECT_EQ(memcmp(&a, &b, sizeof(a)), 0) << id << " " << i << ": " << a << " " << b;
                }
                general.post_process(16);
                kind.post_process(16);
            }
        }
    }
}

#endif // URX_TESTS_SUPPORT_OUTPUT_RULE_CHECK_H_
