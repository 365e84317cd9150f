/*
 * Checks Bypass, which crossfades between a dry and a wet signal, and the free fade_in and
 * fade_out functions. A new fixture is built for each test, and SetUp initialises its Bypass for
 * 48 kHz with a 5 ms fade. The tests call set_bypass to start a fade and then pull output through
 * run, comparing it with a linear ramp of 241 steps.
 */
#include <core/util/bypass.h>

#include <dsp/dsp.h>

#include <gtest/gtest.h>

#include <vector>

using namespace urx;

namespace
{
    class BypassTest: public ::testing::Test
    {
        protected:
            static void SetUpTestSuite() { dsp::init(); }

            // Dry 0, wet 1: the output is the wet share itself.
            std::vector<float> dry, wet;
            Bypass b;

            void SetUp() override
            {
                dry.assign(1000, 0.0f);
                wet.assign(1000, 1.0f);
                b.init(48000, 0.005f);
            }

            std::vector<float> run(size_t n, size_t block = 1000)
            {
                std::vector<float> out(n, -1.0f);
                for (size_t done = 0; done < n; )
                {
                    // Each block reads dry and wet from their start, so a block may not exceed
                    // their 1000 samples. That gives the right input only because both buffers
                    // hold a constant.
                    const size_t k = std::min(block, n - done);
                    b.process(&out[done], &dry[0], &wet[0], k);
                    done += k;
                }
                return out;
            }
    };
}

TEST_F(BypassTest, StartsWet)
{
    EXPECT_FALSE(b.bypassing());
    EXPECT_EQ(std::vector<float>(300, 1.0f), run(300));
    // The return value tells whether the state changed; the effect is already on, so nothing does.
    EXPECT_FALSE(b.set_bypass(false));
}

TEST_F(BypassTest, FadeToDryTakesLengthPlusOneSamples)
{
    ASSERT_TRUE(b.set_bypass(true));
    EXPECT_TRUE(b.bypassing());
    EXPECT_FALSE(b.set_bypass(true));       // the fade goes on

    for (size_t block : { size_t(1), size_t(7), size_t(1000) })
    {
        // The previous pass left the bypass engaged. Without a new init, set_bypass(true) would
        // return false and no fade would run.
        SetUp();
        ASSERT_TRUE(b.set_bypass(true));
        const std::vector<float> out = run(600, block);
        // 5 ms at 48 kHz: gains 1, 1 - 1/241, ... 1/241, then dry.
        for (size_t i = 0; i < 241; ++i)
            ASSERT_NEAR(1.0 - double(i) / 241.0, out[i], 1e-5) << "sample " << i << " block " << block;
        // Sample 241 is left out because rounding may leave a tiny remainder there; from 242 on
        // the output must be exactly dry.
        for (size_t i = 242; i < 600; ++i)
            ASSERT_EQ(0.0f, out[i]) << "sample " << i << " block " << block;
        EXPECT_TRUE(b.bypassing());
    }
}

TEST_F(BypassTest, ReversalContinuesFromTheCurrentGain)
{
    ASSERT_TRUE(b.set_bypass(true));
    const std::vector<float> down = run(100);
    ASSERT_TRUE(b.set_bypass(false));
    EXPECT_FALSE(b.bypassing());
    const std::vector<float> up = run(200);

    // The way back retraces the way down, one step behind.
    EXPECT_NEAR(1.0 - 100.0 / 241.0, up[0], 1e-5);
    // After 100 samples the gain stands at 1 - 100/241, which is up[0]. Then up[1] matches
    // down[99], and up[100] matches down[0], the full wet level.
    for (size_t i = 0; i < 100; ++i)
        EXPECT_NEAR(down[99 - i], up[i + 1], 1e-5) << "sample " << i;
    for (size_t i = 102; i < 200; ++i)
        ASSERT_EQ(1.0f, up[i]) << "sample " << i;
}

TEST_F(BypassTest, MixesDryAndWet)
{
    dry.assign(1000, 0.25f);
    wet.assign(1000, -0.75f);
    ASSERT_TRUE(b.set_bypass(true));
    const std::vector<float> out = run(300);
    EXPECT_EQ(-0.75f, out[0]);
    // The output is dry + (wet - dry) * gain, here 0.25 - 121/241, or about -0.252.
    EXPECT_NEAR(0.25 + (-1.0) * (1.0 - 120.0 / 241.0), out[120], 1e-5);
    EXPECT_EQ(0.25f, out[299]);
}

TEST_F(BypassTest, NullDryIsSilence)
{
    ASSERT_TRUE(b.set_bypass(true));
    std::vector<float> out(300, -1.0f);
    b.process(&out[0], nullptr, &wet[0], 300);
    EXPECT_EQ(1.0f, out[0]);
    EXPECT_NEAR(0.5, out[120], 0.01);
    EXPECT_EQ(0.0f, out[299]);

    // In place over the wet buffer.
    b.process(&wet[0], nullptr, &wet[0], 10);
    EXPECT_EQ(std::vector<float>(10, 0.0f), std::vector<float>(wet.begin(), wet.begin() + 10));
}

TEST_F(BypassTest, FadeInAndOut)
{
    const std::vector<float> src(6, 1.0f);
    std::vector<float> dst(6, 9.0f);
    // The arguments are the fade length, then the sample count. The gain is i/4, and samples past
    // the fade are not written, so the 9s stay.
    fade_in(&dst[0], &src[0], 4, 6);
    EXPECT_EQ(std::vector<float>({ 0.0f, 0.25f, 0.5f, 0.75f, 9.0f, 9.0f }), dst);

    dst.assign(6, 9.0f);
    fade_out(&dst[0], &src[0], 4, 6);
    EXPECT_EQ(std::vector<float>({ 9.0f, 9.0f, 0.75f, 0.5f, 0.25f, 0.0f }), dst);

    // A fade longer than the buffer covers it with its own steps.
    dst.assign(6, 9.0f);
    // The ramp is aligned to the end of the buffer: gains 2/8, 1/8 and 0/8.
    fade_out(&dst[0], &src[0], 8, 3);
    EXPECT_EQ(std::vector<float>({ 0.25f, 0.125f, 0.0f, 9.0f, 9.0f, 9.0f }), dst);
    dst.assign(6, 9.0f);
    fade_in(&dst[0], &src[0], 8, 3);
    EXPECT_EQ(std::vector<float>({ 0.0f, 0.125f, 0.25f, 9.0f, 9.0f, 9.0f }), dst);

    dst.assign(6, 9.0f);
    fade_in(&dst[0], &src[0], 0, 6);
    fade_out(&dst[0], &src[0], 4, 0);
    EXPECT_EQ(std::vector<float>(6, 9.0f), dst);
}
