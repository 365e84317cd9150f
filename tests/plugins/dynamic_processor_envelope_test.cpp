#include <plugins/dynamic_processor.h>

#include <dsp/dsp.h>

#include <gtest/gtest.h>

#include <math.h>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace urx;

namespace
{
    constexpr double REMAINDER = 0.29289323;     // 1 - 1/sqrt(2)

    // Coefficient of a time constant of ms at sr, fraction of samples kept.
    double ref_tau(double sr, double ms)
    {
        const double n = sr * ms / 1000.0;
        return (n > 0.0) ? 1.0 - pow(REMAINDER, 1.0 / n) : 1.0;
    }

    struct zone_t { float level; double ms; };

    // Coefficient of the zone of the highest level not above e.
    double ref_zone_tau(double sr, const std::vector<zone_t> &z, float e)
    {
        double ms = z[0].ms, best = -1.0;
        for (size_t i = 1; i < z.size(); ++i)
            if ((e >= z[i].level) && (z[i].level >= best))
            {
                best    = z[i].level;
                ms      = z[i].ms;
            }
        return ref_tau(sr, ms);
    }

    // Envelope in double precision, attack while the input is above it.
    std::vector<double> ref_envelope(double sr, const std::vector<zone_t> &att, const std::vector<zone_t> &rel,
                                     const std::vector<float> &in)
    {
        std::vector<double> out(in.size());
        double e = 0.0;
        for (size_t i = 0; i < in.size(); ++i)
        {
            const double tau = ref_zone_tau(sr, (in[i] > e) ? att : rel, float(e));
            e += (in[i] - e) * tau;
            out[i] = e;
        }
        return out;
    }

    // A level signal that moves between about -40 dB and +6 dB.
    std::vector<float> moving_level(size_t n)
    {
        std::vector<float> x(n);
        std::mt19937 rng(17);
        std::uniform_real_distribution<float> jitter(0.8f, 1.0f);
        for (size_t i = 0; i < n; ++i)
            x[i] = jitter(rng) * powf(10.0f, -1.7f + 2.0f * (0.5f + 0.5f * sinf(float(i) * 0.0011f)) - 0.3f * float((i / 3000) & 1));
        return x;
    }

    void setup(DynamicProcessor &p, size_t sr, float attack, float release)
    {
        p.set_sample_rate(sr);
        p.set_attack_time(0, attack);
        p.set_release_time(0, release);
        p.set_dot(0, 0.1f, 0.1f, 0.5f);
        p.set_dot(1, 0.5f, 0.2f, 0.7f);
        p.set_dot(2, 0.01f, 0.02f, 0.5f);
        p.set_dot(3, 1.0f, 0.25f, 0.5f);
        p.set_in_ratio(1.5f);
        p.set_out_ratio(4.0f);
        p.update_settings();
    }

    std::vector<float> envelope(DynamicProcessor &p, const std::vector<float> &in)
    {
        std::vector<float> env(in.size());
        for (size_t i = 0; i < in.size(); ++i)
            p.process(&env[i], in[i]);
        return env;
    }

    // Two units set up alike by configure take blocks of size frames of in,
    // one sample by sample and one in the block form, with change(unit,
    // block number) applied to both before each block: both forms must give
    // the same envelope and gains.
    template <class Configure, class Change>
    void expect_forms_agree(Configure configure, const std::vector<float> &in, size_t size, Change change)
    {
        SCOPED_TRACE("blocks of " + std::to_string(size));
        DynamicProcessor one, block;
        configure(one);
        configure(block);
        std::vector<float> env_ref(in.size()), gain_ref(in.size()), env(in.size()), gain(in.size());
        for (size_t done = 0, round = 0; done < in.size(); done += size, ++round)
        {
            change(one, round);
            change(block, round);
            const size_t n = std::min(size, in.size() - done);
            for (size_t i = done; i < done + n; ++i)
                gain_ref[i] = one.process(&env_ref[i], in[i]);
            block.process(&gain[done], &env[done], &in[done], n);
        }
        EXPECT_EQ(env_ref, env);
        EXPECT_EQ(gain_ref, gain);
    }

    void no_change(DynamicProcessor &, size_t) {}

    // The settings of most tests, with no time constants.
    void setup_instant(DynamicProcessor &p)
    {
        setup(p, 48000, 0.0f, 0.0f);
    }

    class DynamicEnvelopeTest: public ::testing::Test
    {
        protected:
            static void SetUpTestSuite() { dsp::init(); }
    };
}

TEST_F(DynamicEnvelopeTest, StepResponseReachesItsTimeConstant)
{
    DynamicProcessor p;
    setup(p, 48000, 10.0f, 100.0f);
    std::vector<float> step(2000, 1.0f);
    const std::vector<float> up = envelope(p, step);
    EXPECT_NEAR(1.0 / sqrt(2.0), up[479], 1e-4);
    EXPECT_NEAR(1.0 - REMAINDER * REMAINDER, up[959], 1e-4);      // 0.91421
    EXPECT_LT(up[478], up[479]);

    // The release follows the default release time from where it started.
    std::vector<float> silence(4800, 0.0f);
    const double top = up.back();
    const std::vector<float> down = envelope(p, silence);
    EXPECT_NEAR(top * REMAINDER, down[4799], 1e-4);
}

TEST_F(DynamicEnvelopeTest, TimeConstantsKeepTheFractionOfASample)
{
    // 7.3 ms at 44.1 kHz is 321.93 samples.
    DynamicProcessor p;
    setup(p, 44100, 7.3f, 3.1f);
    std::vector<float> in(3000, 0.8f);
    std::fill(in.begin() + 1500, in.end(), 0.05f);
    const std::vector<double> ref = ref_envelope(44100, { { 0.0f, 7.3 } }, { { 0.0f, 3.1 } }, in);
    const std::vector<float> got = envelope(p, in);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(ref[i], got[i], 3e-6) << "sample " << i;
}

TEST_F(DynamicEnvelopeTest, ZonesFollowTheEnvelopeLevel)
{
    // Attack zones at 0.1 (1 ms) and 0.5 (50 ms) over a 20 ms default;
    // release zones at 0.05 (5 ms) and 0.3 (300 ms) over 80 ms. The slots
    // are filled in several orders; the result must not depend on them.
    const std::vector<zone_t> att = { { 0.0f, 20.0 }, { 0.1f, 1.0 }, { 0.5f, 50.0 } };
    const std::vector<zone_t> rel = { { 0.0f, 80.0 }, { 0.05f, 5.0 }, { 0.3f, 300.0 } };
    const std::vector<float> in = moving_level(40000);

    const size_t orders[][2] = { { 0, 1 }, { 1, 0 }, { 3, 2 }, { 2, 0 } };
    std::vector<float> first;
    for (const auto &o : orders)
    {
        DynamicProcessor p;
        p.set_sample_rate(48000);
        p.set_attack_time(0, 20.0f);
        p.set_release_time(0, 80.0f);
        for (size_t i = 0; i < 4; ++i)
        {
            p.set_attack_level(i, -1.0f);
            p.set_release_level(i, -1.0f);
        }
        p.set_attack_level(o[0], 0.1f);
        p.set_attack_time(o[0] + 1, 1.0f);
        p.set_attack_level(o[1], 0.5f);
        p.set_attack_time(o[1] + 1, 50.0f);
        p.set_release_level(o[1], 0.05f);
        p.set_release_time(o[1] + 1, 5.0f);
        p.set_release_level(o[0], 0.3f);
        p.set_release_time(o[0] + 1, 300.0f);
        p.update_settings();

        // Each step against the reference zone rule from the envelope the
        // unit itself reached: near a zone level a whole-signal comparison
        // would only measure where rounding crosses it.
        const std::vector<float> got = envelope(p, in);
        float e = 0.0f;
        for (size_t i = 0; i < in.size(); ++i)
        {
            const double tau = ref_zone_tau(48000, (in[i] > e) ? att : rel, e);
            const double expect = e + (in[i] - e) * tau;
            ASSERT_NEAR(expect, got[i], 1e-6 * (fabs(expect) + fabs(in[i]))) << "order " << o[0] << o[1] << " sample " << i;
            e = got[i];
        }
        if (first.empty())
            first = got;
        else
            EXPECT_EQ(first, got);
    }
}

TEST_F(DynamicEnvelopeTest, ZeroTimeFollowsTheInput)
{
    DynamicProcessor p;
    setup(p, 48000, 0.0f, 0.0f);
    const std::vector<float> in = moving_level(5000);
    EXPECT_EQ(in, envelope(p, in));

    // Only the attack is immediate: rising samples are taken as they are.
    DynamicProcessor q;
    setup(q, 48000, 0.0f, 50.0f);
    const std::vector<float> env = envelope(q, in);
    for (size_t i = 1; i < in.size(); ++i)
        if (in[i] > env[i - 1])
        {
            ASSERT_EQ(in[i], env[i]) << i;
        }
}

TEST_F(DynamicEnvelopeTest, BlockAndSampleFormsAgreeOverHostBlocks)
{
    const std::vector<float> in = moving_level(30000);

    DynamicProcessor one;
    setup(one, 48000, 5.0f, 60.0f);
    std::vector<float> env_ref(in.size()), gain_ref(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        gain_ref[i] = one.process(&env_ref[i], in[i]);

    for (size_t block : { size_t(1), size_t(16), size_t(64), size_t(1000), size_t(4096), size_t(10000) })
    {
        DynamicProcessor p;
        setup(p, 48000, 5.0f, 60.0f);
        std::vector<float> env(in.size()), gain(in.size());
        for (size_t done = 0; done < in.size(); done += block)
        {
            const size_t n = std::min(block, in.size() - done);
            p.process(&gain[done], &env[done], &in[done], n);
        }
        EXPECT_EQ(env_ref, env) << "block " << block;
        EXPECT_EQ(gain_ref, gain) << "block " << block;
    }

    // Without an envelope buffer the gains are still written.
    DynamicProcessor p;
    setup(p, 48000, 5.0f, 60.0f);
    std::vector<float> gain(in.size());
    p.process(&gain[0], nullptr, &in[0], in.size());
    EXPECT_EQ(gain_ref, gain);

    // The gain is the curve's reduction of the envelope.
    for (size_t i = 0; i < in.size(); i += 97)
        ASSERT_EQ(one.reduction(env_ref[i]), gain_ref[i]) << i;
    // A silent input keeps the envelope at 0 and the gain at reduction(0).
    DynamicProcessor silent;
    setup(silent, 48000, 5.0f, 60.0f);
    float e = -1.0f;
    EXPECT_EQ(silent.reduction(0.0f), silent.process(&e, 0.0f));
    EXPECT_EQ(0.0f, e);
}

TEST_F(DynamicEnvelopeTest, NonFiniteLevelsDoNotStick)
{
    for (float bad : { NAN, INFINITY, -INFINITY })
    {
        DynamicProcessor p;
        setup(p, 48000, 10.0f, 100.0f);
        std::vector<float> in(1000, 0.5f);
        in[300] = bad;

        std::vector<float> env(in.size()), gain(in.size());
        p.process(&gain[0], &env[0], &in[0], in.size());
        for (size_t i = 0; i < in.size(); ++i)
        {
            ASSERT_TRUE(isfinite(env[i])) << bad << " sample " << i;
            ASSERT_TRUE(isfinite(gain[i])) << bad << " sample " << i;
        }
        // The envelope restarts from 0 and climbs again.
        EXPECT_EQ(0.0f, env[300]);
        EXPECT_GT(env[999], 0.4f);

        DynamicProcessor q;
        setup(q, 48000, 10.0f, 100.0f);
        float e = 0.0f;
        q.process(&e, 0.5f);
        q.process(&e, bad);
        EXPECT_EQ(0.0f, e);
        EXPECT_TRUE(isfinite(q.process(&e, 0.5f)));
        EXPECT_GT(e, 0.0f);
    }
}

TEST_F(DynamicEnvelopeTest, BlockFormWithZonesAndBadLevelsMatchesTheSampleForm)
{
    // Zones on both lists, a bad level inside a block and one among the
    // last samples of a block that is no whole number of groups of four,
    // in blocks of a few groups too, whose curve runs after the envelope;
    // also without zones, where the block form only checks the levels
    // afterwards.
    std::vector<float> in = moving_level(12000);
    in[2500]    = NAN;
    in[7001]    = INFINITY;

    for (bool zones : { true, false })
    {
        auto configure = [zones](DynamicProcessor &p) {
            setup(p, 48000, 5.0f, 60.0f);
            if (!zones)
                return;
            p.set_attack_level(2, 0.3f);
            p.set_attack_time(3, 1.0f);
            p.set_attack_level(0, 0.05f);
            p.set_attack_time(1, 12.0f);
            p.set_release_level(1, 0.1f);
            p.set_release_time(2, 300.0f);
            p.update_settings();
        };

        DynamicProcessor one;
        configure(one);
        std::vector<float> env_ref(in.size()), gain_ref(in.size());
        for (size_t i = 0; i < in.size(); ++i)
            gain_ref[i] = one.process(&env_ref[i], in[i]);
        EXPECT_EQ(0.0f, env_ref[2500]);
        EXPECT_EQ(0.0f, env_ref[7001]);

        for (size_t block : { size_t(3), size_t(16), size_t(20), size_t(7003), size_t(12000) })
        {
            DynamicProcessor p;
            configure(p);
            std::vector<float> env(in.size()), gain(in.size());
            for (size_t done = 0; done < in.size(); done += block)
            {
                const size_t n = std::min(block, in.size() - done);
                p.process(&gain[done], &env[done], &in[done], n);
            }
            EXPECT_EQ(env_ref, env) << "zones " << zones << " block " << block;
            EXPECT_EQ(gain_ref, gain) << "zones " << zones << " block " << block;
        }
    }
}

TEST_F(DynamicEnvelopeTest, ZoneChangesBetweenBlocksReachTheBlockForm)
{
    // The block form reads the zone lists as the settings last made them:
    // every change of a level or a time between two blocks, down to no
    // zone at all and back, must show in the next block as in the sample
    // form.
    const std::vector<float> in = moving_level(16 * 64);
    auto change = [](DynamicProcessor &p, size_t round) {
        switch (round % 8)
        {
            case 1: p.set_attack_level(1, 0.2f); p.set_attack_time(2, 0.5f); break;
            case 2: p.set_release_level(3, 0.05f); p.set_release_time(4, 900.0f); break;
            case 3: p.set_attack_level(1, 0.02f); break;
            case 4: p.set_release_time(4, 2.0f); p.set_attack_time(0, 40.0f); break;
            case 5: p.set_release_level(0, 0.3f); p.set_release_time(1, 0.0f); break;
            case 6: p.set_attack_level(1, -1.0f); break;
            case 7: p.set_release_level(3, -1.0f); p.set_release_level(0, -1.0f); break;
            default: break;
        }
        p.update_settings();
    };

    expect_forms_agree([](DynamicProcessor &p) { setup(p, 48000, 5.0f, 60.0f); }, in, 16, change);
}

TEST_F(DynamicEnvelopeTest, DotChangesBetweenBlocksReachTheBlockForm)
{
    // A steady level that follows its input at once, so that a block's
    // levels lie close together, while one dot moves between blocks from
    // below that level to around it and above it: the block form must
    // take each segment's new knee from the first block on.
    std::vector<float> in(16 * 48);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> jitter(0.29f, 0.31f);
    for (float &x : in)
        x = jitter(rng);
    const float thresholds[] = { 0.05f, 0.3f, 0.9f, 4.0f, 0.28f, 0.02f };
    auto change = [&thresholds](DynamicProcessor &p, size_t round) {
        p.set_dot(1, thresholds[round % 6], 0.25f, (round % 4 == 3) ? 1.0f : 0.7f);
        p.update_settings();
    };

    expect_forms_agree(setup_instant, in, 16, change);
}

TEST_F(DynamicEnvelopeTest, OddSettingsGiveTheSameEnvelopeAndGainInBothForms)
{
    // A negative time makes a coefficient below 0: the envelope runs away
    // from its input instead of towards it, beyond any level the input has.
    // A knee above 1 starts right of where it stops.
    const std::vector<float> in = moving_level(3000);
    auto negative_time  = [](DynamicProcessor &p) { setup(p, 48000, -0.5f, 60.0f); };
    auto wide_knee      = [](DynamicProcessor &p) {
        setup(p, 48000, 5.0f, 60.0f);
        p.set_dot(0, 0.1f, 0.1f, 4.0f);
        p.update_settings();
    };
    // Blocks of 23 frames take the form for a few groups of four.
    for (void (*configure)(DynamicProcessor &) : { +negative_time, +wide_knee })
        for (size_t size : { size_t(256), size_t(23) })
            expect_forms_agree(configure, in, size, no_change);
}

TEST_F(DynamicEnvelopeTest, LevelsOutsideTheClampGiveTheSameGainInBothForms)
{
    // With no time constant the envelope takes the input's levels: silence,
    // levels below and above the range the curve clamps to, negative ones.
    std::vector<float> in = moving_level(2048);
    std::fill(in.begin() + 256, in.begin() + 512, 0.0f);
    std::fill(in.begin() + 768, in.begin() + 1024, 1e-12f);
    std::fill(in.begin() + 1280, in.begin() + 1536, 1e12f);
    for (size_t i = 1536; i < 1792; ++i)
        in[i] = -in[i - 1024];

    // Blocks of 23 frames take the form for a few groups of four.
    for (size_t size : { size_t(256), size_t(23) })
        expect_forms_agree(setup_instant, in, size, no_change);
}
