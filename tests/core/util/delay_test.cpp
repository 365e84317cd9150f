/*
 * Checks the Delay line, a ring buffer whose size is a power of two, through its three process
 * forms: block, block with gain, and single sample. Fixed cases pin down wrapping, blocks longer
 * than the ring and the uninitialised line. A randomised test then compares mixed calls with a
 * plain list of all past input.
 */
#include <core/util/delay.h>

#include <dsp/dsp.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace urx;

namespace
{
    class DelayTest: public ::testing::Test
    {
        protected:
            static void SetUpTestSuite() { dsp::init(); }

            Delay d;

            // Takes at least one sample, since it addresses in[0]. The line d keeps its content
            // between calls, so successive blocks form one stream.
            std::vector<float> block(std::vector<float> in)
            {
                std::vector<float> out(in.size(), -1.0f);
                d.process(&out[0], &in[0], in.size());
                return out;
            }
    };
}

TEST_F(DelayTest, DelaysAFreshLineAcrossBlocks)
{
    ASSERT_TRUE(d.init(10));
    d.set_delay(3);
    EXPECT_EQ(block({ 1, 2, 3, 4, 5 }), (std::vector<float>{ 0, 0, 0, 1, 2 }));
    EXPECT_EQ(block({ 6, 7 }), (std::vector<float>{ 3, 4 }));
}

TEST_F(DelayTest, RingIsAPowerOfTwoAndTheDelayWrapsAroundIt)
{
    // init(1000) makes a ring of 1024, so 1030 is a delay of 6.
    ASSERT_TRUE(d.init(1000));
    d.set_delay(1030);
    std::vector<float> in(16, 0.0f);
    in[0] = 1.0f;
    const std::vector<float> out = block(in);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], (i == 6) ? 1.0f : 0.0f) << i;
}

TEST_F(DelayTest, BlockLongerThanTheRingLosesNothing)
{
    // Rings of 8; blocks of 20 and then 9, far beyond the free part of the
    // ring, come out delayed by exactly the delay.
    for (size_t delay: { 4, 6, 7 })
    {
        Delay line;
        // Seven is the longest delay a ring of 8 can hold, so the last case leaves just one slot
        // free.
        ASSERT_TRUE(line.init(7));
        line.set_delay(delay);
        std::vector<float> in(29), out(29, -1.0f);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = float(i + 1);
        line.process(&out[0], &in[0], 20);
        line.process(&out[20], &in[20], 9);
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], (i < delay) ? 0.0f : in[i - delay]) << "delay " << delay << " sample " << i;
    }
}

TEST_F(DelayTest, WithoutBufferTheInputPassesThrough)
{
    // The fixture's line has had no init in this test, so the delay set here has no effect; only
    // the gain is applied.
    d.set_delay(5);
    EXPECT_EQ(block({ 1, 2, 3 }), (std::vector<float>{ 1, 2, 3 }));
    std::vector<float> in = { 1, 2, 3 }, out(3);
    d.process(&out[0], &in[0], 2.0f, 3);
    EXPECT_EQ(out, (std::vector<float>{ 2, 4, 6 }));
    EXPECT_EQ(d.process(7.0f), 7.0f);
}

TEST_F(DelayTest, RandomSplitsMatchAPlainQueue)
{
    // Every form, random block lengths (many beyond the ring) and delays
    // that change between blocks: out[n] = in[n - delay(n)], zero before
    // the start.
    std::mt19937 rng(1234);
    const size_t max_delay = 100;
    ASSERT_TRUE(d.init(max_delay));

    std::vector<float> history;
    size_t delay = 0;
    for (size_t round = 0; round < 300; ++round)
    {
        if (round % 7 == 0)
        {
            // Delays run from 0 to max_delay inclusive. The ring keeps its content through the
            // change, so a longer delay reaches back to older input.
            delay = rng() % (max_delay + 1);
            d.set_delay(delay);
        }

        // A length of 0 is possible, which is why the calls below pass data() and not the address
        // of element 0.
        const size_t n      = rng() % 400;
        const int form      = int(rng() % 3);
        const float gain    = (form == 1) ? 0.5f : 1.0f;
        std::vector<float> in(n), out(n, -1.0f);
        // Whole numbers from -500 to 499 stay exact in float, also when halved, so the results can
        // be compared for equality.
        for (float &x: in)
            x = float(rng() % 1000) - 500.0f;

        if (form == 0)
            d.process(out.data(), in.data(), n);
        else if (form == 1)
            d.process(out.data(), in.data(), gain, n);
        else
            for (size_t i = 0; i < n; ++i)
                out[i] = d.process(in[i]);

        for (size_t i = 0; i < n; ++i)
        {
            // The sample is stored before the lookup so that a delay of 0 finds it. History holds
            // input without gain: the gain of the current call applies to what comes out,
            // whichever call put it in.
            history.push_back(in[i]);
            const size_t pos    = history.size() - 1;
            const float expect  = (pos >= delay) ? history[pos - delay] * gain : 0.0f;
            ASSERT_EQ(out[i], expect) << "round " << round << " form " << form << " sample " << i;
        }
    }
}
