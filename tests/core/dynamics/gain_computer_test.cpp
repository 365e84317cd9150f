/*
 * Tests the static gain curve and the envelope follower of Compressor and Expander, which share
 * the GainComputer base. A case struct describes one setting, unit_t applies it to the matching
 * processor, and the curve tests compare gain and output level with a formula worked out
 * separately in double precision. The later tests feed samples through process, which keeps an
 * envelope between calls, and check its timing, its block and single-sample forms and its recovery
 * from NaN. After each group of setters update_settings is called, and dsp::init runs before any
 * processing.
 */
#include <core/dynamics/compressor.h>
#include <core/dynamics/expander.h>

#include <dsp/dsp.h>

#include <gtest/gtest.h>

#include <math.h>
#include <vector>

using namespace urx;

namespace
{
    // Closed-form soft-knee curve in the log domain, independent of the
    // Hermite fit: unity on one side, slope s on the other, and a knee of
    // half-width d = -ln(knee) around ln(threshold) whose slope moves
    // linearly between the two.
    double reference_log_gain(double level, double threshold, double knee, double s, bool rising)
    {
        const double l  = log(level);
        const double lt = log(threshold);
        // A knee of 1 gives d = 0; the two straight branches then cover every u, so the division
        // by d is not reached.
        const double d  = -log(knee);
        const double u  = l - lt;
        if (rising)
        {
            if (u <= -d)
                return 0.0;
            if (u >= d)
                return (s - 1.0) * u;
            // The parabola meets both straight parts: it is 0 at u = -d and (s - 1) * d at u = d,
            // with slopes 0 and s - 1. For ratio 4 compression with knee 0.5, d is 0.693 and the
            // log gain at the threshold is -0.75 * 0.693 / 4 = -0.13, a gain of about 0.88.
            return (s - 1.0) * (u + d) * (u + d) / (4.0 * d);
        }
        if (u >= d)
            return 0.0;
        if (u <= -d)
            return (s - 1.0) * u;
        // Mirror image for curves that act below the threshold: 0 at u = d and -(s - 1) * d at u =
        // -d, which equals the straight part there.
        return -(s - 1.0) * (d - u) * (d - u) / (4.0 * d);
    }

    struct curve_case_t
    {
        const char *name;
        bool        expander;
        bool        upward;
        // Threshold and knee are linear amplitudes, not decibels; the knees used here are at most
        // 1, and 1 means a hard corner.
        float       threshold;
        float       ratio;
        float       knee;
    };

    // The gain computer under test, set up from a case.
    struct unit_t
    {
        Compressor  comp;
        Expander    exp;
        bool        expander;

        // Only the processor picked by expander is configured, so the queries below must go to
        // that one. Setters go through the shared base, while update_settings is called on the
        // concrete type. Attack and release are in milliseconds.
        explicit unit_t(const curve_case_t &c, size_t sample_rate = 48000, float attack = 0.0f, float release = 0.0f)
        {
            expander = c.expander;
            GainComputer *g = (expander) ? static_cast<GainComputer *>(&exp) : static_cast<GainComputer *>(&comp);
            g->set_threshold(c.threshold);
            g->set_ratio(c.ratio);
            g->set_knee(c.knee);
            g->set_upward(c.upward);
            g->set_sample_rate(sample_rate);
            g->set_attack(attack);
            g->set_release(release);
            if (expander)
                exp.update_settings();
            else
                comp.update_settings();
        }

        float gain(float x) const   { return (expander) ? exp.amplification(x) : comp.reduction(x); }
        float curve(float x) const  { return (expander) ? exp.curve(x) : comp.curve(x); }
        // Slope of the static curve in the log domain, and whether the
        // straight part lies above the threshold.
        static double slope(const curve_case_t &c) { return (c.expander) ? c.ratio : 1.0 / c.ratio; }
        // True for downward compression and upward expansion, which change the gain above the
        // threshold; the other two act below it.
        static bool rising(const curve_case_t &c) { return c.expander == c.upward; }
    };

    const curve_case_t curve_cases[] =
    {
        { "compressor_down_soft",   false,  false,  0.25f,  4.0f,   0.5f    },
        { "compressor_down_narrow", false,  false,  0.1f,   2.0f,   0.9f    },
        { "compressor_up_soft",     false,  true,   0.25f,  3.0f,   0.5f    },
        { "expander_up_soft",       true,   true,   0.25f,  2.0f,   0.5f    },
        { "expander_down_soft",     true,   false,  0.25f,  3.0f,   0.3f    },
        { "expander_down_narrow",   true,   false,  0.1f,   1.5f,   0.9f    },
    };

    class CurveTest: public ::testing::TestWithParam<curve_case_t>
    {
        protected:
            static void SetUpTestSuite() { dsp::init(); }
    };
}

TEST_P(CurveTest, GainAndOutputFollowTheClosedForm)
{
    const curve_case_t &c = GetParam();
    unit_t u(c);
    const bool rising = unit_t::rising(c);

    // Sweep four knee widths either side of the threshold.
    const double d = -log(c.knee);
    // At i = 100 the level is the upper knee edge. With threshold 0.25 and knee 0.5 the levels run
    // from 0.25 / 16 to 0.25 * 16 = 4.
    for (int i = -400; i <= 400; ++i)
    {
        const float level   = float(c.threshold * exp(d * i / 100.0));
        const double ref    = reference_log_gain(level, c.threshold, c.knee, unit_t::slope(c), rising);
        ASSERT_NEAR(log(u.gain(level)), ref, 2e-5) << "level " << level;
        ASSERT_NEAR(log(u.curve(level)), log(level) + ref, 2e-5) << "level " << level;
    }
}

TEST_P(CurveTest, KneeEdgesAreContinuousInValueAndSlope)
{
    const curve_case_t &c = GetParam();
    unit_t u(c);
    const double lt     = log(c.threshold);
    const double d      = -log(c.knee);
    const double h      = 1e-3;

    auto log_gain = [&](double l) { return log(double(u.gain(float(exp(l))))); };
    for (double edge: { lt - d, lt + d })
    {
        const double below      = log_gain(edge - h * 0.01);
        const double above      = log_gain(edge + h * 0.01);
        EXPECT_NEAR(below, above, 1e-4) << "value at " << edge;

        const double slope_in   = (log_gain(edge) - log_gain(edge - h)) / h;
        const double slope_out  = (log_gain(edge + h) - log_gain(edge)) / h;
        // One side of each edge is curved, so even a smooth join shows a small difference, about
        // |s - 1| * h / (4 * d): 0.0012 for ratio 1.5 and knee 0.9, well under 0.02.
        EXPECT_NEAR(slope_in, slope_out, 0.02) << "slope at " << edge;
    }
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveTest, ::testing::ValuesIn(curve_cases),
    [](const ::testing::TestParamInfo<curve_case_t> &info) { return std::string(info.param.name); });

TEST(GainComputerTest, HardKneeValues)
{
    dsp::init();
    struct row_t { bool expander; bool upward; float ratio; float level; float gain; float curve; };
    const float ln2 = logf(2.0f);
    // On the active side the gain is (level / threshold) to the power slope - 1. Ratio 4 downward
    // compression at level 1 gives 2^(-0.75), about 0.595; ratio 2 downward expansion at 0.25
    // gives 0.5, so the output is 0.125.
    const row_t rows[] =
    {
        // Threshold 0.5, knee 1 (0 dB).
        { false, false, 4.0f,   1.0f,   expf(-0.75f * ln2), expf(-0.75f * ln2)  },
        { false, false, 4.0f,   0.25f,  1.0f,               0.25f               },
        { false, false, 4.0f,   0.5f,   1.0f,               0.5f                },  // exactly at the threshold
        { false, true,  4.0f,   0.25f,  expf(0.75f * ln2),  0.25f * expf(0.75f * ln2) },
        { false, true,  4.0f,   1.0f,   1.0f,               1.0f                },
        { false, true,  4.0f,   0.5f,   1.0f,               0.5f                },
        { true,  true,  2.0f,   1.0f,   2.0f,               2.0f                },
        { true,  true,  2.0f,   0.25f,  1.0f,               0.25f               },
        { true,  true,  2.0f,   0.5f,   1.0f,               0.5f                },
        { true,  false, 2.0f,   0.25f,  0.5f,               0.125f              },
        { true,  false, 2.0f,   1.0f,   1.0f,               1.0f                },
        { true,  false, 2.0f,   0.5f,   1.0f,               0.5f                },
    };

    for (const row_t &r: rows)
    {
        const curve_case_t c = { "", r.expander, r.upward, 0.5f, r.ratio, 1.0f };
        unit_t u(c);
        SCOPED_TRACE(testing::Message() << "expander " << r.expander << " upward " << r.upward << " level " << r.level);
        EXPECT_NEAR(u.gain(r.level), r.gain, 1e-5f);
        EXPECT_NEAR(u.curve(r.level), r.curve, 1e-5f);
        // The sign of the level does not matter.
        EXPECT_NEAR(u.gain(-r.level), r.gain, 1e-5f);
    }
}

TEST(GainComputerTest, LevelLimitsKeepTheCurveFinite)
{
    dsp::init();

    // Upward compression treats silence as 1e-10.
    const curve_case_t up_comp = { "", false, true, 0.5f, 4.0f, 1.0f };
    unit_t comp(up_comp);
    // The log of zero would be minus infinity, so the level is held at the floor; the gain there
    // is about 1.9e7.
    const float floor_gain = expf(-0.75f * (logf(1e-10f) - logf(0.5f)));
    EXPECT_FLOAT_EQ(comp.gain(0.0f), floor_gain);
    EXPECT_FLOAT_EQ(comp.gain(1e-20f), floor_gain);

    // Upward expansion treats 1e12 as 1e10.
    const curve_case_t up_exp = { "", true, true, 0.5f, 2.0f, 1.0f };
    unit_t exp_up(up_exp);
    EXPECT_FLOAT_EQ(exp_up.gain(1e12f), exp_up.gain(1e10f));
    EXPECT_TRUE(isfinite(exp_up.curve(1e12f)));

    // Silence keeps unity gain in every mode and ratio, never NaN.
    for (bool upward: { false, true })
        for (float ratio: { 0.5f, 1.0f, 2.0f, 8.0f })
            for (bool expander: { false, true })
            {
                const curve_case_t c = { "", expander, upward, 0.5f, ratio, 0.5f };
                unit_t u(c);
                const float g = u.gain(0.0f);
                SCOPED_TRACE(testing::Message() << "expander " << expander << " upward " << upward << " ratio " << ratio);
                EXPECT_TRUE(isfinite(g));
                EXPECT_TRUE(isfinite(u.curve(0.0f)));
                if (expander)
                {
                    // Exact values are asked of the expander only, since an upward compressor
                    // gives silence a large finite gain. For downward expansion zero is a special
                    // case: the curve heads towards gain 0 as the level falls, yet zero itself
                    // gives 1.
                    EXPECT_EQ(g, 1.0f);
                    EXPECT_EQ(u.curve(0.0f), 0.0f);
                }
            }
}

TEST(GainComputerTest, FollowerReachesHalfPowerAfterTheAttackTime)
{
    dsp::init();
    const curve_case_t c = { "", false, false, 0.5f, 4.0f, 1.0f };
    // 10 ms at 48 kHz: 480 samples up; 20 ms: 960 samples down.
    unit_t u(c, 48000, 10.0f, 20.0f);

    std::vector<float> in(480, 1.0f), gain(480), env(480);
    u.comp.process(&gain[0], &env[0], &in[0], in.size());
    // The distance to the target shrinks to 1 - 1 / sqrt(2) = 0.293 of its size over the attack
    // time, so a rise from 0 to 1 has reached 0.707, half of full power.
    EXPECT_NEAR(env[479], 1.0f / sqrtf(2.0f), 1e-4f);
    EXPECT_NEAR(gain[479], u.comp.reduction(env[479]), 1e-7f);

    // Settle at 1, then fall: the release time applies above the release threshold.
    std::vector<float> ones(48000, 1.0f), scratch(48000);
    // This is 100 attack times, enough to bring the envelope to 1 within rounding, and the next
    // call starts from there. The envelope output may be null.
    u.comp.process(&scratch[0], nullptr, &ones[0], ones.size());
    std::vector<float> zeros(960, 0.0f);
    env.resize(960);
    gain.resize(960);
    u.comp.process(&gain[0], &env[0], &zeros[0], zeros.size());
    EXPECT_NEAR(env[959], 1.0f - 1.0f / sqrtf(2.0f), 1e-4f);
}

TEST(GainComputerTest, AtOrBelowTheReleaseThresholdFallingUsesAttack)
{
    dsp::init();
    // Attack 1 ms (48 samples), release 1 s: a fall below the release
    // threshold of 2 takes the attack speed.
    for (bool expander: { false, true })
    {
        const curve_case_t c = { "", expander, false, 0.5f, 2.0f, 1.0f };
        unit_t u(c, 48000, 1.0f, 1000.0f);
        GainComputer *g = (expander) ? static_cast<GainComputer *>(&u.exp) : static_cast<GainComputer *>(&u.comp);
        // The constructor has already applied its settings, so a later setter needs
        // update_settings again.
        g->set_release_threshold(2.0f);
        if (expander)
            u.exp.update_settings();
        else
            u.comp.update_settings();

        float env = 0.0f;
        for (size_t i = 0; i < 4800; ++i)
            (expander) ? u.exp.process(&env, 1.0f) : u.comp.process(&env, 1.0f);
        ASSERT_NEAR(env, 1.0f, 1e-5f);
        // These 48 samples are one attack time, leaving 0.293; at the 1 s release speed the
        // envelope would still be near 0.999.
        for (size_t i = 0; i < 48; ++i)
            (expander) ? u.exp.process(&env, 0.0f) : u.comp.process(&env, 0.0f);
        EXPECT_NEAR(env, 1.0f - 1.0f / sqrtf(2.0f), 1e-3f) << "expander " << expander;
    }
}

TEST(GainComputerTest, BlockAndSampleFormsAgree)
{
    dsp::init();
    // A burst, a fall through the release threshold and silence.
    std::vector<float> in;
    for (size_t i = 0; i < 3000; ++i)
        in.push_back((i < 1000) ? 0.9f * fabsf(sinf(i * 0.05f)) : (i < 2000) ? 0.05f : 0.0f);

    for (bool expander: { false, true })
    {
        const curve_case_t c = { "", expander, expander, 0.2f, 3.0f, 0.5f };
        // Each object keeps its own envelope, so the two forms need separate, identically set
        // units.
        unit_t block(c, 44100, 5.0f, 50.0f), single(c, 44100, 5.0f, 50.0f);
        for (unit_t *u: { &block, &single })
        {
            GainComputer *g = (expander) ? static_cast<GainComputer *>(&u->exp) : static_cast<GainComputer *>(&u->comp);
            g->set_release_threshold(0.1f);
            if (expander)
                u->exp.update_settings();
            else
                u->comp.update_settings();
        }

        std::vector<float> gain(in.size()), env(in.size());
        // The length 3000 is a multiple of 300, so the last block ends exactly at the buffer end.
        // Agreement with the sample form also needs the envelope to carry from block to block.
        for (size_t done = 0; done < in.size(); done += 300)
        {
            if (expander)
                block.exp.process(&gain[done], &env[done], &in[done], 300);
            else
                block.comp.process(&gain[done], &env[done], &in[done], 300);
        }

        for (size_t i = 0; i < in.size(); ++i)
        {
            // Starts at a value the envelope should not take, so an output left unwritten fails
            // the comparison.
            float e = -1.0f;
            const float g = (expander) ? single.exp.process(&e, in[i]) : single.comp.process(&e, in[i]);
            // Equal but for the excess precision of x87 registers.
            ASSERT_NEAR(e, env[i], 1e-5f * env[i]) << "expander " << expander << " sample " << i;
            ASSERT_NEAR(g, gain[i], 1e-5f * gain[i]) << "expander " << expander << " sample " << i;
        }

        // Without an envelope output the gain is still returned.
        const float g = (expander) ? single.exp.process(nullptr, 0.3f) : single.comp.process(nullptr, 0.3f);
        EXPECT_TRUE(isfinite(g));
    }
}

TEST(GainComputerTest, NonFiniteInputDoesNotStickInTheEnvelope)
{
    dsp::init();
    const curve_case_t c = { "", false, false, 0.5f, 4.0f, 0.5f };
    unit_t u(c, 48000, 1.0f, 10.0f);
    std::vector<float> in = { 0.5f, NAN, 0.5f }, gain(3);
    // Stops right after the NaN, so the next call shows the state it left; a plain recursive
    // update would stay NaN for good.
    u.comp.process(&gain[0], nullptr, &in[0], 2);
    float env = -1.0f;
    u.comp.process(&env, 0.5f);
    EXPECT_TRUE(isfinite(env));
}
