#include <gtest/gtest.h>

#include <complex>
#include <math.h>
#include <random>
#include <vector>

#include <core/util/analyzer.h>
#include <dsp/dsp.h>

namespace
{
    using namespace urx;

    constexpr size_t RATE = 48000;

    // |sum x[n] * w[n] * e^(-2*pi*j*k*n/N)| for bins 0..N/2, in double.
    std::vector<double> naive_spectrum(const float *x, const float *w, size_t n)
    {
        std::vector<double> out(n / 2 + 1);
        for (size_t k = 0; k <= n / 2; ++k)
        {
            std::complex<double> s(0.0, 0.0);
            for (size_t i = 0; i < n; ++i)
                s += double(x[i]) * double(w[i]) * std::polar(1.0, -2.0 * M_PI * double(k * i % n) / double(n));
            out[k] = std::abs(s);
        }
        return out;
    }

    std::vector<float> sine(size_t n, double cycles_per_sample, double phase = 0.3)
    {
        std::vector<float> v(n);
        for (size_t i = 0; i < n; ++i)
            v[i] = float(sin(2.0 * M_PI * cycles_per_sample * double(i) + phase));
        return v;
    }

    std::vector<uint32_t> all_bins(size_t n)
    {
        std::vector<uint32_t> idx(n / 2 + 1);
        for (size_t i = 0; i < idx.size(); ++i)
            idx[i] = uint32_t(i);
        return idx;
    }

    class AnalyzerTest : public ::testing::Test
    {
        protected:
            void SetUp() override { dsp::init(); }

            // One spectrum per n samples, no smoothing, no correction: the
            // readings are the plain magnitudes (doubled off the ends).
            void setup(Analyzer *a, size_t channels, size_t rank, size_t step)
            {
                size_t n = size_t(1) << rank;
                ASSERT_TRUE(a->init(channels, rank));
                a->set_sample_rate(RATE);
                a->set_rate(float(RATE) / float(step));
                a->set_reactivity(0.0f);
                a->set_envelope(envelope::WHITE_NOISE);
                a->set_shift(float(n));
                a->set_window(windows::HANN);
            }

            std::vector<float> read(Analyzer *a, size_t channel, size_t n)
            {
                std::vector<uint32_t> idx = all_bins(n);
                std::vector<float> out(idx.size());
                EXPECT_TRUE(a->get_spectrum(channel, out.data(), idx.data(), idx.size()));
                return out;
            }

            void expect_spectrum(const std::vector<float> &got, const float *x, size_t n)
            {
                std::vector<float> w(n);
                windows::hann(w.data(), n);
                std::vector<double> ref = naive_spectrum(x, w.data(), n);
                double peak = 0.0;
                for (double v : ref)
                    peak = std::max(peak, v);

                for (size_t k = 0; k <= n / 2; ++k)
                {
                    double expect = ((k == 0) || (k == n / 2)) ? ref[k] : 2.0 * ref[k];
                    ASSERT_NEAR(got[k], expect, 1e-4 * peak) << "bin " << k;
                }
            }
    };
}

TEST_F(AnalyzerTest, BinCentredSineMatchesNaiveDft)
{
    const size_t rank = 10, n = size_t(1) << rank;
    Analyzer a;
    setup(&a, 1, rank, n);

    std::vector<float> x = sine(n + 1, 37.0 / double(n));
    a.process(0, x.data(), n);
    EXPECT_EQ(read(&a, 0, n), std::vector<float>(n / 2 + 1, 0.0f));     // not due yet
    a.process(0, &x[n], 1);

    std::vector<float> got = read(&a, 0, n);
    expect_spectrum(got, x.data(), n);
    EXPECT_NEAR(got[37], 0.5 * double(n), 1e-3 * n);                    // Hann's coherent gain, doubled
}

// A step of more samples than the buffer holds keeps the newest ones.
TEST_F(AnalyzerTest, LongStepKeepsTheNewestSamples)
{
    const size_t rank = 8, n = size_t(1) << rank, step = 4096;
    Analyzer a;
    setup(&a, 1, rank, step);

    std::vector<float> x(step + 1);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (float &v : x)
        v = u(rng);

    a.process(0, x.data(), x.size());
    expect_spectrum(read(&a, 0, n), &x[step - n], n);
}

// Smoothing follows a step to 1/sqrt(2) of its size within the reactivity
// time.
TEST_F(AnalyzerTest, SmoothingReachesHalfPowerAfterReactivityTime)
{
    const size_t rank = 8, n = size_t(1) << rank, frames = 4;
    std::vector<float> x = sine(n * frames + 1, 16.0 / double(n));

    // A bin-centred sine gives every spectrum the same magnitude.
    Analyzer plain;
    setup(&plain, 1, rank, n);
    plain.process(0, x.data(), n + 1);
    double steady = read(&plain, 0, n)[16];

    Analyzer a;
    setup(&a, 1, rank, n);
    a.set_reactivity(float(frames) * float(n) / float(RATE));
    a.process(0, x.data(), n + 1);
    EXPECT_NEAR(read(&a, 0, n)[16], steady * (1.0 - pow(0.29289323, 1.0 / frames)), 1e-4 * steady);

    a.process(0, &x[n + 1], n * (frames - 1));
    EXPECT_NEAR(read(&a, 0, n)[16], steady / M_SQRT2, 1e-4 * steady);
}

TEST_F(AnalyzerTest, ChannelsComputeAtStaggeredMoments)
{
    const size_t rank = 10, n = size_t(1) << rank;
    Analyzer a;
    setup(&a, 2, rank, n);

    // Channel 1 starts half a step in: its first spectrum is due after 512.
    std::vector<float> x = sine(601, 0.1);
    a.process(0, x.data(), x.size());
    a.process(1, x.data(), x.size());
    std::vector<float> zero(n / 2 + 1, 0.0f);
    EXPECT_EQ(read(&a, 0, n), zero);
    EXPECT_NE(read(&a, 1, n), zero);
}

TEST_F(AnalyzerTest, FreezeAndActivity)
{
    const size_t rank = 8, n = size_t(1) << rank;
    std::vector<float> zero(n / 2 + 1, 0.0f);
    std::vector<float> x = sine(4 * n, 20.0 / double(n)), y = sine(4 * n, 50.0 / double(n));

    Analyzer a;
    setup(&a, 1, rank, n);
    a.process(0, x.data(), n + 1);
    std::vector<float> held = read(&a, 0, n);
    ASSERT_NE(held, zero);

    ASSERT_TRUE(a.freeze_channel(0, true));
    a.process(0, y.data(), 3 * n - 1);
    EXPECT_EQ(read(&a, 0, n), held);

    // The counter kept cycling and the buffer filling: once unfrozen, the
    // spectrum due is that of the newest n samples.
    ASSERT_TRUE(a.freeze_channel(0, false));
    a.process(0, &y[3 * n - 1], 1);
    expect_spectrum(read(&a, 0, n), &y[2 * n - 1], n);

    a.set_activity(false);
    a.process(0, y.data(), n);
    EXPECT_EQ(read(&a, 0, n), zero);

    a.set_activity(true);
    ASSERT_TRUE(a.enable_channel(0, false));
    a.process(0, x.data(), n);
    a.process(0, x.data(), n);
    EXPECT_EQ(read(&a, 0, n), zero);

    EXPECT_FALSE(a.freeze_channel(1, true));
    EXPECT_FALSE(a.enable_channel(1, true));
}

// Below one sample per spectrum there is nothing to compute.
TEST_F(AnalyzerTest, StepBelowOneSampleProcessesNothing)
{
    const size_t rank = 8, n = size_t(1) << rank;
    std::vector<float> zero(n / 2 + 1, 0.0f);
    std::vector<float> x = sine(4 * n, 0.1);

    Analyzer no_rate;
    ASSERT_TRUE(no_rate.init(1, rank));             // sample rate 0
    no_rate.process(0, x.data(), x.size());
    EXPECT_EQ(read(&no_rate, 0, n), zero);

    Analyzer too_fast;
    setup(&too_fast, 1, rank, n);
    too_fast.set_rate(float(RATE) * 2.0f);
    too_fast.process(0, x.data(), x.size());
    EXPECT_EQ(read(&too_fast, 0, n), zero);

    // Back to a real rate, it works again.
    too_fast.set_rate(float(RATE) / float(n));
    too_fast.process(0, x.data(), n + 1);
    EXPECT_NE(read(&too_fast, 0, n), zero);
}

TEST_F(AnalyzerTest, EnvelopeCorrectsTheReadings)
{
    const size_t rank = 8, n = size_t(1) << rank;
    Analyzer a;
    setup(&a, 1, rank, n);
    std::vector<float> x = sine(n + 1, 0.1);
    a.process(0, x.data(), n + 1);
    std::vector<float> white = read(&a, 0, n);

    // Pink readings are lifted by the blue envelope, 3 dB per octave.
    a.set_envelope(envelope::PINK_NOISE);
    a.set_shift(2.0f * float(n));
    a.process(0, x.data(), 0);
    std::vector<float> pink = read(&a, 0, n);
    for (size_t k = 1; k <= n / 2; ++k)
        ASSERT_NEAR(pink[k], 2.0 * white[k] * sqrt(2400.0 * double(k) / double(n)), 1e-5 * (1.0 + pink[k])) << k;
}

TEST_F(AnalyzerTest, FrequenciesAndTheirBins)
{
    const size_t rank = 10, n = size_t(1) << rank;
    Analyzer a;
    ASSERT_TRUE(a.init(1, rank));
    a.set_sample_rate(32000);

    float frq[3];
    uint32_t idx[3];
    a.get_frequencies(frq, idx, 20.0f, 20000.0f, 3);
    EXPECT_NEAR(frq[0], 20.0f, 1e-4f);
    EXPECT_NEAR(frq[1], sqrtf(20.0f * 20000.0f), 1e-2f);
    EXPECT_NEAR(frq[2], 20000.0f, 1e-1f);
    EXPECT_EQ(idx[0], 0u);                          // 20 * 1024 / 32000 = 0.64
    EXPECT_EQ(idx[1], 20u);                         // 632.5 * 1024 / 32000 = 20.2
    EXPECT_EQ(idx[2], n / 2 + 1);                   // past the last bin

    // The bin past the last one always reads zero.
    std::vector<float> x = sine(n * 2, 0.37);
    a.set_rate(32000.0f / float(n));
    a.process(0, x.data(), x.size());
    float out;
    ASSERT_TRUE(a.get_spectrum(0, &out, &idx[2], 1));
    EXPECT_EQ(out, 0.0f);

    // A single frequency is the start.
    a.get_frequencies(frq, idx, 100.0f, 20000.0f, 1);
    EXPECT_EQ(frq[0], 100.0f);
    EXPECT_EQ(idx[0], 3u);

    // Without a sample rate every bin is the one past the last.
    Analyzer b;
    ASSERT_TRUE(b.init(1, rank));
    b.get_frequencies(frq, idx, 20.0f, 20000.0f, 3);
    for (uint32_t i : idx)
        EXPECT_EQ(i, n / 2 + 1);
}

TEST_F(AnalyzerTest, RejectsBadChannelsAndRanks)
{
    Analyzer a;
    EXPECT_FALSE(a.init(1, 1));
    float out;
    uint32_t idx = 0;
    EXPECT_FALSE(a.get_spectrum(0, &out, &idx, 1));

    ASSERT_TRUE(a.init(2, 9));
    EXPECT_FALSE(a.get_spectrum(2, &out, &idx, 1));
    EXPECT_TRUE(a.set_rank(8));
    EXPECT_FALSE(a.set_rank(10));
    EXPECT_FALSE(a.set_rank(1));
    std::vector<float> x(100, 1.0f);
    a.process(2, x.data(), x.size());               // ignored
}

TEST_F(AnalyzerTest, RefusesStorageBeyondTheAddressSpace)
{
    // Eight arrays of 2^28 floats take 8 GiB: more than a 32-bit process
    // addresses, and a byte count that wraps around in its size_t.
    if (sizeof(size_t) > 4)
        GTEST_SKIP() << "the storage fits a 64-bit address space";

    Analyzer a;
    EXPECT_FALSE(a.init(1, 28));
    float out;
    uint32_t idx = 0;
    EXPECT_FALSE(a.get_spectrum(0, &out, &idx, 1));
}
