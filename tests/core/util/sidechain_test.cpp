/*
 * Checks the level detector that folds one channel or a pair into a magnitude, amplifies it and
 * follows it as peak, RMS, low-pass or plain mean. naive_levels computes the expected levels from
 * the definitions in double precision, and run_blocks and run_samples feed the same signal through
 * the block and the one-sample form. Other tests compare two detectors with each other, bit for
 * bit where both should take the same arithmetic. Settings go in through setup(), which calls
 * init() first, then sets the sample rate and then the rest. Several tests change settings between
 * calls to check that running sums are rebuilt from the history.
 */
#include <core/util/sidechain.h>

#include <dsp/dsp.h>

#include <gtest/gtest.h>

#include <math.h>
#include <random>
#include <string.h>
#include <vector>

using namespace urx;

namespace
{
    // At this rate a millisecond is 48 samples, so the 10 ms used in many tests are a window of
    // 480.
    constexpr size_t SR         = 48000;
    // The longest reactivity in milliseconds that init() is told to allow for, equal to 12000
    // samples.
    constexpr float MAX_REACT   = 250.0f;

    // mid_side says whether the two inputs are middle and side or left and right. With one channel
    // neither it nor source affects the expected level.
    struct config_t
    {
        size_t  channels;
        bool    mid_side;
        size_t  source;
    };

    // Level of a source straight from its definition, in double precision.
    double magnitude(const config_t &c, double a, double b)
    {
        if (c.channels == 1)
            return fabs(a);
        // Left and right come back from a mid/side pair as a + b and a - b without a factor,
        // because the middle and side of a left/right pair, computed further down, already carry
        // the half.
        if (c.mid_side)
        {
            switch (c.source)
            {
                case SC_FROM_SIDE:  return fabs(b);
                case SC_FROM_LEFT:  return fabs(a + b);
                case SC_FROM_RIGHT: return fabs(a - b);
                default:            return fabs(a);
            }
        }
        switch (c.source)
        {
            case SC_FROM_SIDE:      return fabs((a - b) * 0.5);
            case SC_FROM_LEFT:      return fabs(a);
            case SC_FROM_RIGHT:     return fabs(b);
            default:                return fabs((a + b) * 0.5);
        }
    }

    // O(window) recomputation of every level from the whole signal, zeros
    // before its start.
    std::vector<double> naive_levels(const config_t &c, size_t mode, size_t window, double gain,
                                     const std::vector<float> &l, const std::vector<float> &r)
    {
        const size_t n = l.size();
        std::vector<double> m(n), out(n);
        // The gain is applied after the absolute value, as a preamp in front of the level
        // detection.
        for (size_t i = 0; i < n; ++i)
            m[i] = magnitude(c, l[i], r[i]) * gain;

        // This coefficient leaves 0.29289323 of a step after window samples, so the low-pass has
        // then covered about 0.7071 of it.
        const double tau = 1.0 - exp(log(0.29289323) / double(window));
        double lp = 0.0;
        for (size_t i = 0; i < n; ++i)
        {
            double s = 0.0, s2 = 0.0;
            // Near the start fewer than window samples exist, yet the divisor stays window. The
            // missing ones thus count as zeros, matching a detector that starts with a silent
            // history.
            for (size_t j = (i + 1 >= window) ? i + 1 - window : 0; j <= i; ++j)
            {
                s  += m[j];
                s2 += m[j] * m[j];
            }
            // Updated in each mode, though just the low-pass case reads it.
            lp += (m[i] - lp) * tau;
            switch (mode)
            {
                case SC_LEVEL_PEAK:     out[i] = m[i]; break;
                case SC_LEVEL_RMS:      out[i] = sqrt(s2 / double(window)); break;
                case SC_LEVEL_LOWPASS:  out[i] = lp; break;
                default:                out[i] = s / double(window); break;
            }
        }
        return out;
    }

    // A noisy signal whose level moves between -30 dB and 0 dB.
    void make_signal(std::vector<float> &l, std::vector<float> &r, size_t n, unsigned seed)
    {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        l.resize(n);
        r.resize(n);
        for (size_t i = 0; i < n; ++i)
        {
            // Moves between 0.04 and 1, so both quiet and loud stretches pass through the running
            // sums.
            const float env = 0.52f + 0.48f * sinf(float(i) * 0.0007f);
            l[i] = env * noise(rng);
            // Half of the right channel follows the left and half is independent noise, so neither
            // the middle nor the side vanishes.
            r[i] = env * (0.5f * l[i] + 0.5f * noise(rng));
        }
    }

    // Returns void because the ASSERT macros need that. A failed assertion leaves this function
    // but not the calling test, which goes on with a partly configured detector.
    void setup(Sidechain &sc, const config_t &c, size_t mode, float reactivity, float gain)
    {
        ASSERT_TRUE(sc.init(c.channels, MAX_REACT));
        // Comes before set_reactivity(), since a time in milliseconds becomes a window in samples
        // only with a known rate.
        ASSERT_TRUE(sc.set_sample_rate(SR));
        sc.set_stereo_mode(c.mid_side ? SC_PAIR_MID_SIDE : SC_PAIR_LEFT_RIGHT);
        sc.set_source(c.source);
        sc.set_mode(mode);
        sc.set_reactivity(reactivity);
        sc.set_gain(gain);
    }

    // Block form over host blocks whose sizes cycle through splits.
    std::vector<float> run_blocks(Sidechain &sc, const std::vector<float> &l, const std::vector<float> &r,
                                  const std::vector<size_t> &splits)
    {
        // r must be as long as l even for one channel, because a pointer into it is formed for
        // each block. That is why the one-channel tests pass a dummy vector.
        std::vector<float> out(l.size());
        size_t done = 0, k = 0;
        while (done < l.size())
        {
            // The last block is cut to what remains. A split list must contain a positive size, or
            // the loop would not advance.
            const size_t n = std::min(splits[k++ % splits.size()], l.size() - done);
            const float *in[2] = { &l[done], &r[done] };
            sc.process(&out[done], in, n);
            done += n;
        }
        return out;
    }

    // The reference for block independence: each call sees one sample of both channels.
    std::vector<float> run_samples(Sidechain &sc, const std::vector<float> &l, const std::vector<float> &r)
    {
        std::vector<float> out(l.size());
        for (size_t i = 0; i < l.size(); ++i)
        {
            const float in[2] = { l[i], r[i] };
            out[i] = sc.process(in);
        }
        return out;
    }

    const size_t MODES[] = { SC_LEVEL_PEAK, SC_LEVEL_RMS, SC_LEVEL_LOWPASS, SC_LEVEL_UNIFORM };

    // One single-channel case plus the four sources for each kind of pair, nine in all.
    std::vector<config_t> all_configs()
    {
        std::vector<config_t> v = { { 1, false, SC_FROM_MIDDLE } };
        for (size_t src = 0; src < 4; ++src)
        {
            v.push_back({ 2, false, src });
            v.push_back({ 2, true, src });
        }
        return v;
    }

    class SidechainTest: public ::testing::Test
    {
        protected:
            static void SetUpTestSuite() { dsp::init(); }
    };
}

TEST_F(SidechainTest, MatchesNaiveRecomputationOverRandomBlockSplits)
{
    std::vector<float> l, r;
    make_signal(l, r, 24000, 1);
    std::mt19937 rng(3);
    std::uniform_int_distribution<size_t> split(1, 5000);

    for (const config_t &c : all_configs())
        for (size_t mode : MODES)
        {
            // Drawn afresh for each combination, so each one meets block boundaries at other
            // places. The fixed seed keeps the run repeatable.
            std::vector<size_t> splits(64);
            for (size_t &s : splits)
                s = split(rng);

            Sidechain sc;
            setup(sc, c, mode, 10.0f, 1.5f);
            const std::vector<float> got = run_blocks(sc, l, r, splits);
            // The window of 480 has to match the 10 ms given to setup(), and the gain its 1.5.
            const std::vector<double> ref = naive_levels(c, mode, 480, 1.5, l, r);
            // The relative part of the tolerance allows for float running sums against double ones
            // summed anew; the absolute part covers levels near zero.
            for (size_t i = 0; i < got.size(); ++i)
                ASSERT_NEAR(ref[i], got[i], 2e-4 + ref[i] * 1e-4)
                    << "mode " << mode << " channels " << c.channels << " ms " << c.mid_side
                    << " source " << c.source << " sample " << i;
        }
}

TEST_F(SidechainTest, HostBlockSizesAndOneSampleFormAgree)
{
    std::vector<float> l, r;
    make_signal(l, r, 30000, 2);
    const std::vector<std::vector<size_t>> splits = { { 1 }, { 64 }, { 1000 }, { 4096 }, { 10000 }, { 7, 4093, 333 } };

    for (const config_t &c : all_configs())
        for (size_t mode : MODES)
        {
            // The window is 960 samples here, shorter than some of the block sizes and longer than
            // others.
            Sidechain one;
            setup(one, c, mode, 20.0f, 0.8f);
            const std::vector<float> ref = run_samples(one, l, r);

            for (const std::vector<size_t> &s : splits)
            {
                Sidechain sc;
                setup(sc, c, mode, 20.0f, 0.8f);
                const std::vector<float> got = run_blocks(sc, l, r, s);
                // The sums are recomputed at block starts; only the windowed
                // means see the refresh point move.
                const bool exact = (mode == SC_LEVEL_PEAK) || (mode == SC_LEVEL_LOWPASS) || (s[0] == 1);
                for (size_t i = 0; i < got.size(); ++i)
                {
                    if (exact)
                        ASSERT_EQ(ref[i], got[i]) << "mode " << mode << " split " << s[0] << " sample " << i;
                    else
                        ASSERT_NEAR(ref[i], got[i], 2e-5) << "mode " << mode << " split " << s[0] << " sample " << i;
                }
            }
        }
}

TEST_F(SidechainTest, RmsOfASineIsItsAmplitudeOverRootTwo)
{
    // 10 ms at 48 kHz is exactly ten periods of 1 kHz.
    for (float amp : { 0.01f, 0.5f, 2.0f })
    {
        Sidechain sc;
        setup(sc, { 1, false, SC_FROM_MIDDLE }, SC_LEVEL_RMS, 10.0f, 1.0f);
        std::vector<float> x(20000), dummy(20000);
        // A 1 kHz period is 48 samples, so taking i modulo 48 repeats exactly the same values and
        // keeps the sine's argument small.
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = amp * sinf(float(2.0 * M_PI * 1000.0 / SR * double(i % 48)));
        const std::vector<float> out = run_blocks(sc, x, dummy, { 1024 });
        // Starts where the window is full. Over whole periods the mean square is amp * amp / 2
        // whatever the phase, so the level stays constant.
        for (size_t i = 480; i < out.size(); ++i)
            ASSERT_NEAR(amp / sqrt(2.0), out[i], amp * 1e-4) << "sample " << i;
    }
}

TEST_F(SidechainTest, LowPassStepReachesItsTimeConstant)
{
    Sidechain sc;
    setup(sc, { 1, false, SC_FROM_MIDDLE }, SC_LEVEL_LOWPASS, 10.0f, 1.0f);
    std::vector<float> x(2000, 1.0f), dummy(2000);
    const std::vector<float> out = run_blocks(sc, x, dummy, { 64 });
    // Index 479 is the 480th sample, one full time constant: 1 - 0.29289323 = 0.7071.
    EXPECT_NEAR(1.0 - 0.29289323, out[479], 1e-4);
    // After two time constants the remainder is squared: 1 - 0.29289323 * 0.29289323 = 0.9142.
    EXPECT_NEAR(0.91421356, out[959], 1e-4);
    EXPECT_LT(out[478], out[479]);
}

TEST_F(SidechainTest, SourceSelectionAndPreamp)
{
    // expect includes the preamp of 2. In the first row the middle is (0.5 - 0.1) / 2 = 0.2 and
    // the level 0.4; in the last the right channel is 0.5 + 0.2 = 0.7 and the level 1.4.
    struct row_t { bool mid_side; size_t source; float a; float b; float expect; };
    const row_t rows[] = {
        { false, SC_FROM_MIDDLE,  0.5f, -0.1f, 0.4f  },
        { false, SC_FROM_SIDE,    0.5f, -0.1f, 0.6f  },
        { false, SC_FROM_LEFT,   -0.5f,  0.1f, 1.0f  },
        { false, SC_FROM_RIGHT,  -0.5f, -0.1f, 0.2f  },
        { true,  SC_FROM_MIDDLE, -0.5f,  0.1f, 1.0f  },
        { true,  SC_FROM_SIDE,    0.5f, -0.1f, 0.2f  },
        { true,  SC_FROM_LEFT,    0.5f, -0.2f, 0.6f  },
        { true,  SC_FROM_RIGHT,   0.5f, -0.2f, 1.4f  },
    };
    for (const row_t &r : rows)
    {
        // Two detectors, so the block and the one-sample form both start from a fresh state.
        Sidechain block, one;
        setup(block, { 2, r.mid_side, r.source }, SC_LEVEL_PEAK, 10.0f, 2.0f);
        setup(one, { 2, r.mid_side, r.source }, SC_LEVEL_PEAK, 10.0f, 2.0f);
        const std::vector<float> a(8, r.a), b(8, r.b);
        const std::vector<float> out = run_blocks(block, a, b, { 8 });
        const float in[2] = { r.a, r.b };
        EXPECT_FLOAT_EQ(r.expect, out[7]) << r.mid_side << "/" << r.source;
        EXPECT_FLOAT_EQ(r.expect, one.process(in)) << r.mid_side << "/" << r.source;
    }

    // One channel: the source does not matter.
    Sidechain mono;
    // Set to the side source on purpose: the level is still |-0.25| * 2 = 0.5.
    setup(mono, { 1, false, SC_FROM_SIDE }, SC_LEVEL_PEAK, 10.0f, 2.0f);
    const float in[1] = { -0.25f };
    EXPECT_EQ(0.5f, mono.process(in));
}

TEST_F(SidechainTest, ReactivityRange)
{
    // The ramp of a constant input in RMS mode tells the window: after k
    // samples the level is sqrt(k / window).
    struct row_t { float ms; size_t window; };
    // window is the length expected after set_reactivity(ms). Refused values have to leave the 480
    // samples that setup() chose.
    const row_t rows[] = {
        { 250.0f, 12000 },      // the maximum itself is accepted
        { 300.0f,   480 },      // above the maximum: the 10 ms stay
        {   0.0f,   480 },
        {  -5.0f,   480 },
        {  NAN,     480 },
        {   1.0f,    48 },
    };
    for (const row_t &r : rows)
    {
        // A new detector for each row, so the ramp starts from a silent history.
        Sidechain sc;
        setup(sc, { 1, false, SC_FROM_MIDDLE }, SC_LEVEL_RMS, 10.0f, 1.0f);
        sc.set_reactivity(r.ms);
        std::vector<float> x(r.window, 1.0f), dummy(r.window);
        const std::vector<float> out = run_blocks(sc, x, dummy, { 512 });
        // After a quarter of the window the level is sqrt(0.25) = 0.5. For 480 samples that is
        // index 119; a window of another length would give another value there.
        EXPECT_NEAR(sqrt(0.25), out[r.window / 4 - 1], 1e-4) << r.ms;
        // The last sample is the one that fills the window, so the ramp has just reached 1.
        EXPECT_NEAR(1.0, out[r.window - 1], 1e-4) << r.ms;
    }
}

TEST_F(SidechainTest, RefreshCadenceAndModeRestart)
{
    Sidechain sc;
    setup(sc, { 1, false, SC_FROM_MIDDLE }, SC_LEVEL_RMS, 10.0f, 1.0f);
    const float in[1] = { 0.5f };
    // Far more samples than the 480 of the window, so the level has settled at 0.5 and the running
    // sum has gone through many updates.
    for (int i = 0; i < 5000; ++i)
        sc.process(in);
    ASSERT_NEAR(0.5f, sc.process(in), 1e-6);     // 5001 samples since the settings change

    // A mode change rebuilds the restarted sum from the history on the
    // very next call, in either form, whatever the refresh counter said.
    sc.set_mode(SC_LEVEL_UNIFORM);
    // The RMS and the mean of a constant 0.5 are both 0.5, but the sums behind them differ:
    // squares of 0.25 against plain values of 0.5. A sum carried over from the other mode would
    // show.
    EXPECT_NEAR(0.5f, sc.process(in), 1e-6);
    float out[64];
    const float *block[1] = { in };
    std::vector<float> x(64, 0.5f);
    // in holds a single sample, so the block call of 64 needs the pointer moved to the longer
    // vector.
    block[0] = x.data();
    sc.set_mode(SC_LEVEL_RMS);
    sc.process(out, block, 64);
    for (float v : out)
        ASSERT_NEAR(0.5f, v, 1e-6);

    // Setting the same mode again keeps the sum.
    sc.set_mode(SC_LEVEL_RMS);
    EXPECT_NEAR(0.5f, sc.process(in), 1e-6);

    // A settings change refreshes on the very next call.
    sc.set_mode(SC_LEVEL_UNIFORM);
    // The window grows from 480 to 960 samples. The level can stay at 0.5 at once only if the
    // history still holds samples older than the former window.
    sc.set_reactivity(20.0f);
    EXPECT_NEAR(0.5f, sc.process(in), 1e-6);
}

// Once infinity is in a running sum or in the low-pass state, taking it out again gives infinity
// minus infinity, which is NaN. Recovery therefore needs more than the sample leaving the window.
TEST_F(SidechainTest, EveryModeRecoversFromASampleThatOverflowsThePreamp)
{
    for (size_t mode : MODES)
    {
        Sidechain sc;
        setup(sc, { 1, false, SC_FROM_MIDDLE }, mode, 10.0f, 10.0f);
        std::vector<float> x(20000, 0.05f), dummy(x.size());
        // Times the preamp of 10 this is 3e39, beyond the largest float of about 3.4e38.
        x[100] = 3e38f;     // finite, but infinite once amplified
        const std::vector<float> out = run_blocks(sc, x, dummy, { 64 });
        // The last sample comes long after the 480-sample window has passed the spike, so the
        // level must be back at 0.05 * 10 = 0.5.
        EXPECT_NEAR(0.5f, out.back(), 1e-4) << "mode " << mode;
    }
}

TEST_F(SidechainTest, UnusableSidechainsProcessNothing)
{
    const float l[4] = { 1.0f, -1.0f, 0.5f, 0.25f }, r[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    const float *in[2] = { l, r };
    // The 9s show that silence is really written to the output rather than the buffer being left
    // as it was.
    float out[4] = { 9.0f, 9.0f, 9.0f, 9.0f };

    // Before init: no channels.
    Sidechain none;
    none.process(out, in, 4);
    for (float v : out)
        EXPECT_EQ(0.0f, v);
    EXPECT_EQ(0.0f, none.process(l));
    EXPECT_FALSE(none.init(0, MAX_REACT));
    EXPECT_FALSE(none.init(3, MAX_REACT));

    // After init but without a sample rate the history has no storage; the
    // call must return rather than wait for room.
    for (size_t mode : MODES)
    {
        Sidechain sc;
        // set_sample_rate() is left out on purpose, which is the state under test.
        ASSERT_TRUE(sc.init(2, MAX_REACT));
        sc.set_mode(mode);
        sc.set_reactivity(10.0f);
        // The previous round left zeros in out, which would hide a call that writes nothing.
        std::fill(out, out + 4, 9.0f);
        sc.process(out, in, 4);
        for (float v : out)
            EXPECT_EQ(0.0f, v) << "mode " << mode;
        // The one-sample form takes one value per channel, so here l[0] and l[1] serve as the
        // pair.
        EXPECT_EQ(0.0f, sc.process(l)) << "mode " << mode;
    }
}

TEST_F(SidechainTest, PeakFormWritesTheSameLevelsAndReturnsTheirLargest)
{
    // The level meter takes the returned value instead of its own scan.
    std::vector<float> l, r;
    make_signal(l, r, 20000, 4);
    const size_t splits[] = { 1, 3, 16, 17, 64, 1000 };
    for (const config_t &c : all_configs())
        for (size_t mode : MODES)
        {
            // Processing advances the internal state, so the two forms need a detector each with
            // the same settings.
            Sidechain plain, peak;
            setup(plain, c, mode, 5.0f, 1.2f);
            setup(peak, c, mode, 5.0f, 1.2f);
            std::vector<float> ref(l.size()), got(l.size());
            size_t done = 0, k = 0, known = 0;
            while (done < l.size())
            {
                const size_t n = std::min(splits[k++ % 6], l.size() - done);
                const float *in[2] = { &l[done], &r[done] };
                plain.process(&ref[done], in, n);
                const float level = peak.process_peak(&got[done], in, n);
                for (size_t i = done; i < done + n; ++i)
                {
                    ASSERT_EQ(ref[i], got[i]) << "mode " << mode << " sample " << i;
                }
                // NaN is the answer for a largest level that was not determined; the caller then
                // has to scan the block itself.
                if (!isnan(level))
                {
                    ++known;
                    ASSERT_EQ(dsp::abs_max(&got[done], n), level) << "mode " << mode << " block at " << done;
                }
                done += n;
            }
            // The RMS form finds it on its way.
            if (mode == SC_LEVEL_RMS)
            {
                // k counts the blocks, so in RMS mode not one of them may answer NaN.
                EXPECT_EQ(k, known);
            }
        }
}

TEST_F(SidechainTest, WindowsShorterThanABlockReadTheirOwnBlocksMagnitudes)
{
    // The sample leaving such a window entered in the same block.
    std::vector<float> l, r;
    make_signal(l, r, 3000, 4);
    const config_t c = { 2, false, SC_FROM_MIDDLE };
    for (size_t window : { 1, 2, 3, 5, 9 })
        for (size_t mode : { SC_LEVEL_RMS, SC_LEVEL_UNIFORM })
            for (size_t block : { 7, 16 })
            {
                Sidechain sc;
                // The half sample on top keeps rounding in the conversion to milliseconds and back
                // from losing a sample: for a window of 3 it is 3.5 samples, about 0.0729 ms,
                // which still gives 3.
                setup(sc, c, mode, (float(window) + 0.5f) * 1000.0f / float(SR), 1.0f);
                const std::vector<float> got = run_blocks(sc, l, r, { block });
                const std::vector<double> ref = naive_levels(c, mode, window, 1.0, l, r);
                // The running sum's rounding is that of the largest squares
                // it saw: near silence the root magnifies it, the square
                // does not.
                const bool rms = (mode == SC_LEVEL_RMS);
                // In RMS mode the squares of both levels are compared under the same tolerance
                // that the plain mean uses.
                for (size_t i = 0; i < got.size(); ++i)
                    ASSERT_NEAR((rms) ? ref[i] * ref[i] : ref[i], (rms) ? double(got[i]) * got[i] : got[i], 2e-6)
                        << "mode " << mode << " window " << window << " block " << block << " sample " << i;
            }
}

TEST_F(SidechainTest, MiddleOfAPairInRmsModeMatchesTheSeparatePassesBitForBit)
{
    // The middle of a left/right pair in RMS mode goes from the inputs to
    // the levels in one run; a mid/side pair fed that middle and that side
    // makes the same magnitudes in separate passes. Both agree in every
    // bit, with overflows, infinities and NaNs among the inputs, and as
    // the source, the mode, the window and the preamp move between blocks
    // in and out of that case.
    std::vector<float> l, r;
    make_signal(l, r, 40000, 6);
    // The magnitudes are finite, but their squares of 1e40 exceed the float range, so the running
    // sum becomes infinite.
    for (size_t i = 5000; i < 5070; ++i)
        l[i] = r[i] = 1e20f;        // above the magnitudes' limit
    l[9001]  = INFINITY;
    r[12003] = NAN;
    // Both channels are unusual at the same sample here, a NaN beside a huge negative value.
    l[20010] = NAN;
    r[20010] = -3e38f;
    std::vector<float> m(l.size()), s(l.size());
    for (size_t i = 0; i < l.size(); ++i)
    {
        // Computed in float with the same expression as a left/right middle, so both detectors
        // start from identical bits.
        m[i] = (l[i] + r[i]) * 0.5f;
        s[i] = (l[i] - r[i]) * 0.5f;
    }

    struct step_t
    {
            size_t source;
            size_t mode;
            float  ms;
            float  gain;
    };
    // The windows are 480, 144 and 2 samples. At 0.05 ms, which is 2.4 samples, the window is
    // shorter than most of the blocks.
    const step_t steps[] = {
        { SC_FROM_MIDDLE, SC_LEVEL_RMS, 10.0f, 1.0f }, { SC_FROM_SIDE, SC_LEVEL_RMS, 10.0f, 1.0f },
        { SC_FROM_MIDDLE, SC_LEVEL_RMS, 3.0f, 2.0f },  { SC_FROM_MIDDLE, SC_LEVEL_UNIFORM, 3.0f, 1.0f },
        { SC_FROM_MIDDLE, SC_LEVEL_RMS, 3.0f, 1.0f },  { SC_FROM_MIDDLE, SC_LEVEL_PEAK, 0.05f, 1.0f },
        { SC_FROM_MIDDLE, SC_LEVEL_RMS, 0.05f, 0.5f },
    };
    const size_t splits[] = { 16, 1, 7, 64, 333, 4093, 16, 4096 };

    for (bool with_peak : { false, true })
    {
        // Created anew for each value of with_peak, so both passes run through the same sequence
        // from the start.
        Sidechain one_run, passes;
        setup(one_run, { 2, false, SC_FROM_MIDDLE }, SC_LEVEL_RMS, 10.0f, 1.0f);
        setup(passes, { 2, true, SC_FROM_MIDDLE }, SC_LEVEL_RMS, 10.0f, 1.0f);
        std::vector<float> got(l.size()), ref(l.size());
        size_t done = 0;
        for (size_t k = 0; done < l.size(); ++k)
        {
            // Settings change before blocks 3, 7, 11 and so on, taking steps 0, 1, 2 in turn. The
            // signal is long enough for the whole table to be used.
            if ((k % 4) == 3)
            {
                const step_t &st = steps[(k / 4) % (sizeof(steps) / sizeof(steps[0]))];
                // Both detectors get the same calls in the same order, so their restarts and
                // refreshes stay in step.
                for (Sidechain *sc : { &one_run, &passes })
                {
                    sc->set_source(st.source);
                    sc->set_mode(st.mode);
                    sc->set_reactivity(st.ms);
                    sc->set_gain(st.gain);
                }
            }
            const size_t n         = std::min(splits[k % (sizeof(splits) / sizeof(splits[0]))], l.size() - done);
            const float *in_lr[2] = { &l[done], &r[done] };
            const float *in_ms[2] = { &m[done], &s[done] };
            if (with_peak)
            {
                const float a = one_run.process_peak(&got[done], in_lr, n);
                const float b = passes.process_peak(&ref[done], in_ms, n);
                // Compared as bytes because the returned peak may be NaN, which ASSERT_EQ on
                // floats would report as different even when both sides agree.
                ASSERT_EQ(0, memcmp(&a, &b, sizeof(float))) << "block at " << done;
            }
            else
            {
                one_run.process(&got[done], in_lr, n);
                passes.process(&ref[done], in_ms, n);
            }
            ASSERT_EQ(0, memcmp(&got[done], &ref[done], n * sizeof(float))) << "block at " << done << " peak " << with_peak;
            done += n;
        }
    }
}
