/*
 * Checks MeterGraph, which reduces each period of samples to one point, the largest or smallest
 * magnitude, and keeps the latest points in a sliding window. Samples can arrive one by one, in
 * blocks, or in blocks whose extreme the caller has already found. The tests feed the same signal
 * in different splits and require the same window, and also check the extreme that process returns
 * for a block.
 */
#include <core/util/meter_graph.h>

#include <dsp/dsp.h>

#include <gtest/gtest.h>

#include <math.h>
#include <random>
#include <vector>

using namespace urx;

namespace
{
    class MeterGraphTest: public ::testing::Test
    {
        protected:
            static void SetUpTestSuite() { dsp::init(); }

            // Points run from oldest to newest. A graph without storage gives an empty vector,
            // which cannot equal an expected window of one or more points.
            static std::vector<float> window(MeterGraph &g, size_t frames)
            {
                const float *p = g.data();
                return (p != nullptr) ? std::vector<float>(p, p + frames) : std::vector<float>();
            }
    };
}

TEST_F(MeterGraphTest, OnePointPerPeriod)
{
    const float s[4] = { 0.1f, -0.5f, 0.2f, 0.3f };
    struct row_t { meter_method_t method; float point; };
    // Magnitudes are compared, not signed values: -0.5 gives the maximum 0.5, and the minimum is
    // 0.1 although -0.5 is the lowest sample.
    for (const row_t &r : { row_t{ METER_KEEP_MAXIMUM, 0.5f }, row_t{ METER_KEEP_MINIMUM, 0.1f } })
    {
        MeterGraph block, single;
        block.set_method(r.method);
        single.set_method(r.method);
        ASSERT_TRUE(block.init(3, 4));
        ASSERT_TRUE(single.init(3, 4));

        block.process(s, 4);
        for (float v : s)
            single.process(v);

        const std::vector<float> expect = { 0.0f, 0.0f, r.point };
        EXPECT_EQ(expect, window(block, 3));
        EXPECT_EQ(expect, window(single, 3));
    }
}

TEST_F(MeterGraphTest, PeriodInProgressCarriesAcrossCalls)
{
    MeterGraph g;
    ASSERT_TRUE(g.init(4, 4));
    const float a[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    g.process(a, 10);
    // Ten samples complete two periods of 4, with maxima 4 and 8. The 9 and 10 belong to an
    // unfinished period and do not show yet.
    EXPECT_EQ(std::vector<float>({ 0, 0, 4, 8 }), window(g, 4));

    // Two samples of the third period are in: two more complete it.
    const float b[2] = { -0.5f, 0.25f };
    g.process(b, 2);
    // The third period is 9, 10, -0.5, 0.25, so its point is the 10 carried over from the previous
    // call.
    EXPECT_EQ(std::vector<float>({ 0, 4, 8, 10 }), window(g, 4));
}

TEST_F(MeterGraphTest, AnySplitMatchesTheDecimatedSignal)
{
    const size_t frames = 50, period = 37;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::uniform_int_distribution<size_t> split(0, 300);
    std::vector<float> x(20000);
    for (float &v : x)
        v = noise(rng);

    for (meter_method_t m : { METER_KEEP_MAXIMUM, METER_KEEP_MINIMUM })
    {
        // Reference: every complete period reduced to its extreme magnitude.
        std::vector<float> points(frames, 0.0f);
        // Only complete periods count: 20000 samples hold 540 periods of 37, and the 20 samples
        // left over must not appear in the window.
        for (size_t p = 0; (p + 1) * period <= x.size(); ++p)
        {
            float e = fabsf(x[p * period]);
            for (size_t i = p * period; i < (p + 1) * period; ++i)
                e = (m == METER_KEEP_MAXIMUM) ? std::max(e, fabsf(x[i])) : std::min(e, fabsf(x[i]));
            points.push_back(e);
        }
        const std::vector<float> expect(points.end() - frames, points.end());

        // Split modes: single samples, random blocks, 4096-sample blocks,
        // random blocks given with their extreme whenever they end no period,
        // and the last mixed with single samples and scanned blocks, where
        // a maximum graph takes its extremes without a test of its own.
        for (int mode = 0; mode < 5; ++mode)
        {
            MeterGraph g;
            g.set_method(m);
            ASSERT_TRUE(g.init(frames, period));
            size_t done = 0;
            while (done < x.size())
            {
                // Mode 4 picks one of three ways at each step: 0 for a scanned block, 1 for a
                // single sample, 2 for a block with its extreme.
                const size_t pick = (mode == 4) ? (rng() % 3) : 0;
                if ((mode == 0) || (pick == 1))
                    g.process(x[done++]);
                else if ((mode == 3) || (pick == 2))
                {
                    const size_t n = std::min(split(rng), x.size() - done);
                    // One extreme for the whole block is enough only while all its samples fall in
                    // the same unfinished period. If the block would complete a period, the graph
                    // has to scan the samples itself to split them between points. Empty blocks
                    // take that path too, as they have no first sample to start the extreme from.
                    if ((n > 0) && (!g.ends_period(n)))
                    {
                        float e = fabsf(x[done]);
                        for (size_t i = done; i < done + n; ++i)
                            e = (m == METER_KEEP_MAXIMUM) ? std::max(e, fabsf(x[i])) : std::min(e, fabsf(x[i]));
                        const bool direct = (mode == 4) && (m == METER_KEEP_MAXIMUM);
                        // process_max is used for maximum graphs only. Both calls must hand back
                        // the extreme they were given.
                        EXPECT_EQ(e, (direct) ? g.process_max(&x[done], n, e) : g.process(&x[done], n, e));
                    }
                    else
                        g.process(&x[done], n);
                    done += n;
                }
                else
                {
                    const size_t n = std::min((mode == 2) ? size_t(4096) : split(rng), x.size() - done);
                    g.process(&x[done], n);
                    done += n;
                }
            }
            EXPECT_EQ(expect, window(g, frames)) << "method " << m << " split mode " << mode;
        }
    }
}

TEST_F(MeterGraphTest, InitAndFill)
{
    MeterGraph g;
    EXPECT_EQ(nullptr, g.data());
    // A period of 0 is refused and leaves the graph without storage.
    EXPECT_FALSE(g.init(400, 0));
    EXPECT_EQ(nullptr, g.data());
    g.process(1.0f);                    // no storage: nothing happens

    ASSERT_TRUE(g.init(400, 600));
    EXPECT_EQ(std::vector<float>(400, 0.0f), window(g, 400));
    g.fill(1.0f);
    EXPECT_EQ(std::vector<float>(400, 1.0f), window(g, 400));

    // The method survives a new init.
    g.set_method(METER_KEEP_MINIMUM);
    // The new init also clears the window: the older point below reads 0, not the 1 from fill.
    ASSERT_TRUE(g.init(2, 2));
    const float s[2] = { 0.5f, -0.25f };
    g.process(s, 2);
    EXPECT_EQ(std::vector<float>({ 0.0f, 0.25f }), window(g, 2));
}

TEST_F(MeterGraphTest, BlockGivesTheExtremeOfItsSamples)
{
    // Blocks shorter and longer than a period, starting anywhere in one.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    for (meter_method_t method : { METER_KEEP_MAXIMUM, METER_KEEP_MINIMUM })
    {
        MeterGraph g;
        g.set_method(method);
        ASSERT_TRUE(g.init(10, 7));
        // An empty block has no extreme; the result is 0 and the null pointer is accepted.
        EXPECT_EQ(0.0f, g.process(nullptr, 0));
        // With a period of 7, the blocks of 1 and 5 leave six samples in progress, so the block of
        // 7 completes that period with its first sample and starts another.
        for (size_t n : { 1, 5, 7, 20, 3, 64 })
        {
            std::vector<float> s(n);
            for (float &v : s)
                v = value(rng);
            float expect = fabsf(s[0]);
            for (float v : s)
                expect = (method == METER_KEEP_MINIMUM) ? fminf(expect, fabsf(v)) : fmaxf(expect, fabsf(v));
            // The result covers this block alone; a larger or smaller magnitude carried over from
            // the period in progress must not leak into it.
            EXPECT_EQ(expect, g.process(&s[0], n)) << "method " << method << " block " << n;
        }
    }
}
