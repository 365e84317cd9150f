#include <math.h>

#include <vector>

#include <gtest/gtest.h>

#include <core/control_scan.h>

namespace urx
{
    namespace
    {
        // Counts the steps it gets and reports a change on each.
        struct CountingPort
        {
                size_t steps = 0;
                bool   pre_process(size_t)
                {
                    ++steps;
                    return true;
                }
        };

        // Each form of the compares the build has, by whether it uses
        // SSE4.1: the SSE2 one and, on a processor with it, SSE4.1's; a
        // build without SSE2 has one form only.
        class ControlScan: public ::testing::TestWithParam<bool>
        {
            protected:
                bool init(control_scan_t<CountingPort> &scan, size_t n)
                {
#if defined(__SSE2__)
                    return scan.init(n, GetParam());
#else
                    return scan.init(n);
#endif
                }

                void SetUp() override
                {
#if defined(__SSE2__)
                    if ((GetParam()) && (!control_scan_sse4_1()))
                        GTEST_SKIP() << "no SSE4.1 on this processor";
#else
                    if (GetParam())
                        GTEST_SKIP() << "one form without SSE2";
#endif
                }
        };
    }

    INSTANTIATE_TEST_SUITE_P(Forms, ControlScan, ::testing::Values(false, true),
                             [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Sse4_1" : "Sse2"; });

    TEST_P(ControlScan, HandsAPortOnlyTheValuesWithNewBits)
    {
        control_scan_t<CountingPort> scan;
        ASSERT_TRUE(init(scan, 1));
        CountingPort port;
        scan.set_port(0, &port);
        float host = 1.0f;
        scan.connect(0, &host);

        struct
        {
                float  host;
                bool   changed;
                size_t steps;
        } cycles[] = {
            { 1.0f, true, 1 },   // first value after connect
            { 1.0f, false, 1 },  // the same bits: a compare
            { 2.0f, true, 2 },
            { -0.0f, true, 3 },  // equal to 0 but other bits
            { 0.0f, true, 4 },
            { NAN, true, 5 },    // a NaN every cycle
            { NAN, true, 6 },
            { 0.0f, true, 7 },   // and the value after it
            { 0.0f, false, 7 },
        };
        for (const auto &c : cycles)
        {
            host = c.host;
            EXPECT_EQ(scan.scan(16), c.changed) << c.host;
            EXPECT_EQ(port.steps, c.steps) << c.host;
        }

        scan.invalidate();
        EXPECT_TRUE(scan.scan(16)) << "invalidated: every port is stepped once";
        EXPECT_EQ(port.steps, size_t(8));
        EXPECT_FALSE(scan.scan(16));

        float other = 0.0f;
        scan.connect(0, &other);
        EXPECT_TRUE(scan.scan(16)) << "a new buffer is read through the port";
        EXPECT_EQ(port.steps, size_t(9));
    }

    TEST_P(ControlScan, AnUnconnectedPortIsSteppedOnce)
    {
        control_scan_t<CountingPort> scan;
        ASSERT_TRUE(init(scan, 2));
        CountingPort a, b;
        scan.set_port(0, &a);
        scan.set_port(1, &b);
        float host = 3.0f;
        scan.connect(1, &host);
        scan.connect(0, nullptr);

        EXPECT_TRUE(scan.scan(16));
        EXPECT_FALSE(scan.scan(16));
        EXPECT_EQ(a.steps, size_t(1));
        EXPECT_EQ(b.steps, size_t(1));
        host = 4.0f;
        EXPECT_TRUE(scan.scan(16));
        EXPECT_EQ(a.steps, size_t(1));
        EXPECT_EQ(b.steps, size_t(2));
    }
    // Ports in several groups, the last one empty, partly filled or ending
    // in a partly filled quad: each port hears of its own host value only,
    // wherever it sits.
    TEST_P(ControlScan, EachOfManyPortsHearsOnlyItsOwnValue)
    {
        for (size_t n : { 16, 37, 68 })
        {
            control_scan_t<CountingPort> scan;
            ASSERT_TRUE(init(scan, n));
            std::vector<CountingPort> ports(n);
            std::vector<float>        host(n);
            for (size_t i = 0; i < n; ++i)
            {
                host[i] = float(i);
                scan.set_port(i, &ports[i]);
                scan.connect(i, &host[i]);
            }
            EXPECT_TRUE(scan.scan(16)) << n;
            EXPECT_FALSE(scan.scan(16)) << n;

            for (size_t changed = 0; changed < n; ++changed)
            {
                host[changed] += 100.0f;
                EXPECT_TRUE(scan.scan(16)) << n << " " << changed;
                EXPECT_FALSE(scan.scan(16)) << n << " " << changed;
                for (size_t i = 0; i < n; ++i)
                    EXPECT_EQ(ports[i].steps, size_t((i <= changed) ? 2 : 1)) << n << " " << changed << " " << i;
            }

            // A NaN in one port goes to it every cycle, and to no other,
            // while a change in another group still reaches its port.
            host[11] = NAN;
            EXPECT_TRUE(scan.scan(16)) << n;
            host[n - 1] += 1.0f;
            EXPECT_TRUE(scan.scan(16)) << n;
            EXPECT_EQ(ports[11].steps, size_t(4)) << n;
            EXPECT_EQ(ports[10].steps, size_t(2)) << n;
            EXPECT_EQ(ports[12].steps, size_t(2)) << n;
            EXPECT_EQ(ports[n - 1].steps, size_t(3)) << n;
            host[11] = 1.0f;
            EXPECT_TRUE(scan.scan(16)) << n;
            EXPECT_FALSE(scan.scan(16)) << n;
            EXPECT_EQ(ports[11].steps, size_t(5)) << n;

            scan.invalidate();
            EXPECT_TRUE(scan.scan(16)) << n;
            for (size_t i = 0; i < n; ++i)
                EXPECT_EQ(ports[i].steps, size_t((i == 11) ? 6 : (i == n - 1) ? 4 : 3)) << n << " " << i;
            EXPECT_FALSE(scan.scan(16)) << n;
        }
    }
}
