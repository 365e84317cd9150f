/*
 * Splits signals into bands and compares the sum with what theory, stand-alone filters or a second
 * crossover give. The fixture brings a crossover to a working state in a fixed order: storage,
 * sample rate, slope, split frequencies, then reconfigure. Tests feed it sines to measure levels,
 * or noise to compare sample by sample. A recording handler shows which bands are handed out, in
 * which order and in how many chunks.
 */
#include <gtest/gtest.h>

#include <complex>
#include <vector>

#include <core/filters/crossover.h>
#include <dsp/dsp.h>

#include "reference.h"

namespace
{
    using namespace urx;

    using reference::noise;

    constexpr size_t RATE = 48000;

    // Peak level of a steady sine, from its RMS.
    float sine_level(const float *v, size_t n)
    {
        // A sine of peak A has a mean square of A*A/2, hence the factor 2: a peak of 0.5 gives
        // 0.125, doubled 0.25, and the root is 0.5 again.
        return sqrtf(2.0f * dsp::h_sqr_sum(v, n) / float(n));
    }

    // Records the bands handed to it and silences one of them.
    class RecordingHandler : public ICrossHandler
    {
        public:
            std::vector<size_t>     calls;
            // The largest size_t matches no band, so nothing is muted unless a test sets this.
            size_t                  mute = size_t(-1);

            void process(size_t band, float *out, const float *in, size_t count) override
            {
                // One entry per call, so the list shows the chunking as well as the band order.
                calls.push_back(band);
                if (band == mute)
                    dsp::fill_zero(out, count);
                else
                    ICrossHandler::process(band, out, in, count);
            }
    };

    class CrossoverTest : public ::testing::Test
    {
        protected:
            void SetUp() override { dsp::init(); }

            // N bands take N - 1 frequencies. A failed ASSERT in here returns from this helper
            // only, and the calling test goes on.
            void setup(Crossover *c, size_t bands, size_t buffer, size_t slope, const std::vector<float> &freqs)
            {
                ASSERT_TRUE(c->init(bands, buffer));
                c->set_sample_rate(RATE);
                c->set_slope(slope);
                for (size_t i = 0; i < freqs.size(); ++i)
                    ASSERT_TRUE(c->set_frequency(i, freqs[i]));
                // Tests that set gains do so after this call and expect them to count without
                // another one.
                c->reconfigure();
            }
    };
}

// A Linkwitz-Riley pair sums to an all-pass: the two bands together have
// unity magnitude at every frequency, before and after audio runs.
TEST_F(CrossoverTest, TwoBandsSumToUnityMagnitude)
{
    std::vector<float> freqs;
    // Steps of 15 % spread the points evenly on a logarithmic scale: 50 of them, from 20 Hz to
    // about 18.9 kHz.
    for (float f = 20.0f; f < 20000.0f; f *= 1.15f)
        freqs.push_back(f);
    std::vector<float> re(freqs.size()), im(freqs.size());

    for (size_t slope = 1; slope <= 4; ++slope)
    {
        SCOPED_TRACE(slope);
        Crossover c;
        setup(&c, 2, 64, slope, { 1200.0f });

        ASSERT_TRUE(c.freq_chart(re.data(), im.data(), freqs.data(), freqs.size()));
        for (size_t i = 0; i < freqs.size(); ++i)
            ASSERT_NEAR(std::hypot(re[i], im[i]), 1.0, 1e-5) << freqs[i] << " Hz";

        // A sine comes out at its level once the filters have settled.
        for (float hz : { 200.0f, 1200.0f, 5000.0f })
        {
            std::vector<float> in(8192), out(8192);
            for (size_t i = 0; i < in.size(); ++i)
                in[i] = sinf(2.0f * float(M_PI) * hz * float(i) / float(RATE));
            c.process(out.data(), in.data(), in.size());
            // Only the second half is measured, since the crossover still carries the previous
            // tone's state at the start. At 200 Hz these 4096 samples hold about 17 periods, so
            // the unfinished one hardly shifts the level.
            float level = sine_level(&out[4096], 4096);
            EXPECT_NEAR(level, 1.0f, 2e-3f) << hz << " Hz";
        }
    }
}

TEST_F(CrossoverTest, TwoBandsAreTheLowAndHighPassPair)
{
    Crossover c;
    // The buffer is shorter than the 1000 samples of input, so the crossover works in chunks while
    // the reference filters take everything in one call.
    setup(&c, 2, 100, 2, { 800.0f });

    filter_params_t p = { FILTER_LRX_LOWPASS, 800.0f, 800.0f, 1.0f, 2, 0.0f };
    Filter lpf, hpf;
    ASSERT_TRUE(lpf.init(nullptr));
    ASSERT_TRUE(hpf.init(nullptr));
    lpf.update(RATE, &p);
    p.type = FILTER_LRX_HIGHPASS;
    hpf.update(RATE, &p);

    std::vector<float> in = noise(1000, 1), out(1000), lo(1000), hi(1000);
    c.process(out.data(), in.data(), in.size());
    lpf.process(lo.data(), in.data(), in.size());
    hpf.process(hi.data(), in.data(), in.size());
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], lo[i] + hi[i]) << i;
}

// The chart of a chain of splits with band gains is what the audio path
// does to a sine.
TEST_F(CrossoverTest, ChartMatchesProcessedLevels)
{
    Crossover c;
    setup(&c, 3, 256, 1, { 300.0f, 3000.0f });
    // Band 1 keeps its default gain, so the tones pass through a lowered, an unchanged and a
    // raised band, and through both split points.
    ASSERT_TRUE(c.set_gain(0, 0.5f));
    ASSERT_TRUE(c.set_gain(2, 2.0f));

    for (float hz : { 100.0f, 300.0f, 1000.0f, 3000.0f, 9000.0f })
    {
        float re, im;
        ASSERT_TRUE(c.freq_chart(&re, &im, &hz, 1));

        std::vector<float> in(16384), out(16384);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = sinf(2.0f * float(M_PI) * hz * float(i) / float(RATE));
        c.process(out.data(), in.data(), in.size());
        EXPECT_NEAR(sine_level(&out[8192], 8192), std::hypot(re, im), 2e-3) << hz << " Hz";
    }
}

TEST_F(CrossoverTest, ChunksDoNotChangeTheResult)
{
    std::vector<float> in = noise(3000, 2);

    Crossover big, small;
    setup(&big, 4, 4096, 2, { 200.0f, 1000.0f, 5000.0f });
    setup(&small, 4, 10, 2, { 200.0f, 1000.0f, 5000.0f });    // chunks of 16

    std::vector<float> a(in.size()), b = in;
    big.process(a.data(), in.data(), in.size());
    small.process(b.data(), b.data(), b.size());                // in place
    // Compared exactly: the filter state has to carry over each chunk border without any rounding
    // difference. The small one needs 188 chunks for 3000 samples, the last holding 8.
    EXPECT_EQ(a, b);
}

TEST_F(CrossoverTest, HandlerSeesEveryBandAndMayChangeIt)
{
    Crossover c, plain;
    setup(&c, 3, 16, 1, { 500.0f, 4000.0f });
    setup(&plain, 2, 16, 1, { 500.0f });

    RecordingHandler h;
    h.mute = 1;
    c.set_handler(&h);
    // Band 2 is silenced by its gain and band 1 by the handler. A gain of zero must not skip the
    // handler, which is still expected to see band 2.
    ASSERT_TRUE(c.set_gain(2, 0.0f));

    std::vector<float> in = noise(40, 3), out(40), lows(40);
    c.process(out.data(), in.data(), in.size());
    EXPECT_EQ(h.calls, (std::vector<size_t>{ 0, 1, 2, 0, 1, 2, 0, 1, 2 }));   // chunks of 16, 16, 8

    // Only band 0 is left: the low half of the first split.
    ASSERT_TRUE(plain.set_gain(1, 0.0f));
    // The same first split at 500 Hz with its upper half turned off gives exactly what band 0 of
    // the three-band crossover should be.
    plain.process(lows.data(), in.data(), in.size());
    EXPECT_EQ(out, lows);

    // Without an output the handler still gets the bands.
    h.calls.clear();
    c.process(nullptr, in.data(), 8);
    EXPECT_EQ(h.calls, (std::vector<size_t>{ 0, 1, 2 }));
}

TEST_F(CrossoverTest, SingleBandScalesOrHandsOver)
{
    Crossover c;
    ASSERT_TRUE(c.init(1, 32));
    ASSERT_TRUE(c.set_gain(0, 0.25f));
    // A single band has no split point, so even index 0 is refused.
    EXPECT_FALSE(c.set_frequency(0, 1000.0f));

    std::vector<float> in = noise(100, 4), out(100);
    c.process(out.data(), in.data(), in.size());
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[i], in[i] * 0.25f);

    float f = 1000.0f, re, im;
    ASSERT_TRUE(c.freq_chart(&re, &im, &f, 1));
    // Without filters the response is the bare gain at any frequency, with no phase shift.
    EXPECT_EQ(re, 0.25f);
    EXPECT_EQ(im, 0.0f);

    c.process(nullptr, in.data(), in.size());       // nowhere to write: nothing to do

    RecordingHandler h;
    c.set_handler(&h);
    c.process(out.data(), in.data(), in.size());
    // With a handler the single band goes over in one call, although 100 samples exceed the buffer
    // of 32. The gain of 0.25 is still set but not applied, so the output equals the input.
    EXPECT_EQ(h.calls, std::vector<size_t>{ 0 });
    EXPECT_EQ(out, in);
}

TEST_F(CrossoverTest, RejectsBadSizesAndIndices)
{
    Crossover c;
    EXPECT_FALSE(c.init(0, 64));
    EXPECT_FALSE(c.init(2, 0));

    // Nothing to process without storage.
    std::vector<float> in = noise(16, 5), out(16, 3.0f);
    c.process(out.data(), in.data(), in.size());
    // The 3.0 put in beforehand tells an untouched output from one that was zeroed or copied.
    EXPECT_EQ(out, std::vector<float>(16, 3.0f));

    // Three bands have split points 0 and 1 but gains 0 to 2, so index 2 is valid for a gain and
    // not for a frequency.
    ASSERT_TRUE(c.init(3, 64));
    EXPECT_TRUE(c.set_frequency(1, 1000.0f));
    EXPECT_FALSE(c.set_frequency(2, 1000.0f));
    EXPECT_TRUE(c.set_gain(2, 0.5f));
    EXPECT_FALSE(c.set_gain(3, 0.5f));
}
