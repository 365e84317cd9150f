#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <vector>

#include <core/filters/equalizer.h>
#include <dsp/dsp.h>
#include <support/dsp_table.h>

#include "reference.h"

namespace
{
    using namespace urx;

    constexpr size_t RATE = 48000;

    using reference::noise;

    filter_params_t params(size_t type, float freq, float gain, size_t slope, float quality)
    {
        return reference::params(type, freq, freq, gain, slope, quality);
    }

    std::vector<float> impulse(size_t n)
    {
        std::vector<float> v(n, 0.0f);
        v[0] = 1.0f;
        return v;
    }

    // A bell, a low shelf and a high-pass: 2 + 2 + 4 sections.
    const filter_params_t SET[] =
    {
        params(FILTER_BWC_BELL,      1000.0f, 4.0f, 1, 0.0f),
        params(FILTER_RLC_LOWSHELF,   200.0f, 0.5f, 2, 0.0f),
        params(FILTER_BWC_HIGHPASS,    40.0f, 1.0f, 4, 0.0f),
    };

    class EqualizerTest : public ::testing::Test
    {
        protected:
            void SetUp() override { dsp::init(); }

            void setup(Equalizer *eq, size_t rank, equalizer_mode_t mode, size_t count = 3)
            {
                ASSERT_TRUE(eq->init(count, rank));
                eq->set_sample_rate(RATE);
                for (size_t i = 0; i < count; ++i)
                    ASSERT_TRUE(eq->set_params(i, &SET[i]));
                eq->set_mode(mode);
            }
    };
}

TEST_F(EqualizerTest, NewEqualizerCopies)
{
    Equalizer eq;
    ASSERT_TRUE(eq.init(2, 8));
    EXPECT_EQ(eq.get_mode(), EQ_MODE_COPY);

    std::vector<float> in = noise(700, 1), out(700);
    eq.process(out.data(), in.data(), in.size());
    EXPECT_EQ(out, in);
    EXPECT_EQ(eq.get_latency(), 0u);
}

TEST_F(EqualizerTest, IirModeEqualsFiltersInSeries)
{
    // The portable family runs the sections in the same order whichever way
    // they are packed; the vector families round differently, and the 40 Hz
    // high-pass amplifies that. (x87 code may still round differently where
    // it keeps values in registers.)
    dsp_test::ScopedTable portable(dsp_test::LEVEL_NATIVE);

    Equalizer eq;
    setup(&eq, 8, EQ_MODE_IIR);

    Filter f[3];
    for (size_t i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(f[i].init(nullptr));
        f[i].update(RATE, &SET[i]);
    }

    std::vector<float> in = noise(3000, 2), out(3000), ref(3000);
    for (size_t at = 0; at < in.size(); at += 1000)
    {
        eq.process(&out[at], &in[at], 1000);
        f[0].process(&ref[at], &in[at], 1000);
        f[1].process(&ref[at], &ref[at], 1000);
        f[2].process(&ref[at], &ref[at], 1000);
    }
    float peak = dsp::abs_max(ref.data(), ref.size());
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(out[i], ref[i], 1e-5f * peak) << i;
    EXPECT_EQ(eq.get_latency(), 0u);
}

// With every filter off, the FIR kernel is one pulse half a block in: the
// input comes out one and a half blocks late, scaled by the window there.
TEST_F(EqualizerTest, FirModeDelaysPulseByItsLatency)
{
    const size_t rank = 9, n = size_t(1) << rank;
    Equalizer eq;
    ASSERT_TRUE(eq.init(2, rank));
    eq.set_sample_rate(RATE);
    eq.set_mode(EQ_MODE_FIR_SPECTRUM);

    std::vector<float> in = impulse(4 * n), out(4 * n);
    eq.process(out.data(), in.data(), in.size());
    ASSERT_EQ(eq.get_latency(), n + n / 2);

    // Blackman-Nuttall of n points at index n/2.
    double x = 2.0 * M_PI * double(n / 2) / double(n - 1);
    double w = 0.3635819 - 0.4891775 * cos(x) + 0.1365995 * cos(2 * x) - 0.0106411 * cos(3 * x);

    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], (i == eq.get_latency()) ? w : 0.0, 1e-5) << i;
}

// Both FIR modes are linear-phase: the impulse response is symmetric about
// the reported latency, and its magnitude follows the filters.
TEST_F(EqualizerTest, FirModesAreLinearPhaseAroundTheirLatency)
{
    const size_t rank = 12, n = size_t(1) << rank;
    const filter_params_t bell = params(FILTER_BWC_BELL, 1000.0f, 4.0f, 1, 0.0f);

    Filter ref;
    ASSERT_TRUE(ref.init(nullptr));
    ref.update(RATE, &bell);

    for (equalizer_mode_t mode : { EQ_MODE_FIR_IMPULSE, EQ_MODE_FIR_SPECTRUM })
    {
        SCOPED_TRACE(mode);
        Equalizer eq;
        ASSERT_TRUE(eq.init(1, rank));
        eq.set_sample_rate(RATE);
        eq.set_params(0, &bell);
        eq.set_mode(mode);

        std::vector<float> in = impulse(3 * n), out(3 * n);
        eq.process(out.data(), in.data(), in.size());

        size_t lat = eq.get_latency();
        ASSERT_EQ(lat, n + n / 2);
        float peak = *std::max_element(out.begin(), out.end());
        EXPECT_EQ(out[lat], peak);
        for (size_t k = 1; k < n / 2; ++k)
            ASSERT_NEAR(out[lat + k], out[lat - k], 1e-5 * peak) << k;

        for (float hz : { 100.0f, 700.0f, 1000.0f, 1500.0f, 5000.0f })
        {
            float re, im;
            ref.freq_chart(&re, &im, &hz, 1);
            double expect = std::hypot(re, im);
            double got = std::abs(reference::dtft(&out[n], n, hz, RATE));
            EXPECT_NEAR(got, expect, 0.02 * expect) << hz << " Hz";
        }
    }
}

// Overlap-add does not depend on how the host cuts the blocks.
TEST_F(EqualizerTest, FirOutputIndependentOfBlockSizes)
{
    const size_t rank = 8;
    std::vector<float> in = noise(5000, 3);

    Equalizer whole;
    setup(&whole, rank, EQ_MODE_FIR_SPECTRUM);
    std::vector<float> expect(in.size());
    whole.process(expect.data(), in.data(), in.size());

    for (size_t block : { size_t(1), size_t(37), size_t(256), size_t(773) })
    {
        Equalizer eq;
        setup(&eq, rank, EQ_MODE_FIR_SPECTRUM);
        std::vector<float> out = in;
        for (size_t at = 0; at < in.size(); at += block)
            eq.process(&out[at], &out[at], std::min(block, in.size() - at));   // in place
        ASSERT_EQ(out, expect) << block;
    }
}

// Parameters given before the sample rate keep their frequency; the rate
// then limits it and rebuilds the sections.
TEST_F(EqualizerTest, SampleRateArrivingLateAppliesLimitAndRebuilds)
{
    const filter_params_t high = params(FILTER_BWC_LOWPASS, 20000.0f, 1.0f, 2, 0.0f);
    Equalizer eq;
    ASSERT_TRUE(eq.init(1, 8));
    ASSERT_TRUE(eq.set_params(0, &high));
    eq.set_mode(EQ_MODE_IIR);

    filter_params_t got;
    ASSERT_TRUE(eq.get_params(0, &got));
    EXPECT_EQ(got.freq, 20000.0f);

    // Checks the equalizer against a stand-alone filter at the rate.
    auto check = [&](size_t rate, float freq)
    {
        eq.set_sample_rate(rate);
        ASSERT_TRUE(eq.get_params(0, &got));
        EXPECT_EQ(got.freq, freq);

        Filter ref;
        ASSERT_TRUE(ref.init(nullptr));
        ref.update(rate, &got);

        std::vector<float> quiet(4096, 0.0f), ir = impulse(256), out(256), expect(256);
        eq.process(quiet.data(), quiet.data(), quiet.size());   // lets earlier input die out
        eq.process(out.data(), ir.data(), ir.size());
        ASSERT_TRUE(ref.impulse_response(expect.data(), expect.size()));
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], expect[i], 1e-6) << rate << " Hz, sample " << i;
    };
    check(32000, 0.49f * 32000.0f);
    check(96000, 0.49f * 32000.0f);     // the stored parameters were limited
    check(44100, 0.49f * 32000.0f);
}

TEST_F(EqualizerTest, ModeChangeClearsIirState)
{
    std::vector<float> in = noise(512, 4), out(512), ref(512), none;

    Equalizer eq;
    setup(&eq, 8, EQ_MODE_IIR, 1);
    eq.process(out.data(), in.data(), 512);
    eq.set_mode(EQ_MODE_FIR_IMPULSE);
    eq.process(nullptr, nullptr, 0);
    eq.set_mode(EQ_MODE_IIR);
    eq.process(out.data(), in.data(), 512);

    Filter f;
    ASSERT_TRUE(f.init(nullptr));
    f.update(RATE, &SET[0]);
    f.process(ref.data(), in.data(), 512);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(out[i], ref[i], 1e-6) << i;
}

TEST_F(EqualizerTest, RejectsBadIndicesAndRanks)
{
    Equalizer eq;
    EXPECT_FALSE(eq.init(1, 30));     // the kernel's spectrum would need rank 31

    ASSERT_TRUE(eq.init(2, 6));
    filter_params_t p = SET[0];
    float f = 1000.0f, re = 0.0f, im = 0.0f;
    EXPECT_FALSE(eq.set_params(2, &p));
    EXPECT_FALSE(eq.get_params(2, &p));
    EXPECT_FALSE(eq.freq_chart(2, &re, &im, &f, 1));
    EXPECT_TRUE(eq.freq_chart(1, &re, &im, &f, 1));

    // Without storage the equalizer copies.
    eq.destroy();
    std::vector<float> in = noise(64, 5), out(64);
    eq.process(out.data(), in.data(), in.size());
    EXPECT_EQ(out, in);
}

TEST_F(EqualizerTest, RefusesWorkSpaceBeyondTheAddressSpace)
{
    // Six work arrays of 2^29 floats take 12 GiB: more than a 32-bit process
    // addresses, and a byte count that wraps around in its size_t.
    if (sizeof(size_t) > 4)
        GTEST_SKIP() << "the work space fits a 64-bit address space";

    Equalizer eq;
    EXPECT_FALSE(eq.init(1, 28));

    // Left empty: the equalizer copies.
    std::vector<float> in = noise(64, 5), out(64);
    eq.process(out.data(), in.data(), in.size());
    EXPECT_EQ(out, in);
}
