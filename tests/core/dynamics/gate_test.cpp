#include <core/dynamics/gate.h>

#include <dsp/dsp.h>

#include <gtest/gtest.h>

#include <math.h>
#include <vector>

using namespace urx;

namespace
{
    class GateTest: public ::testing::Test
    {
        protected:
            static void SetUpTestSuite() { dsp::init(); }

            Gate gate;

            // Times of 0 make the envelope follow the level exactly.
            static void setup(Gate &g, float open, float open_zone, float close, float close_zone, float reduction,
                              float attack = 0.0f, float release = 0.0f)
            {
                g.set_threshold(Gate::OPENING, open);
                g.set_zone(Gate::OPENING, open_zone);
                g.set_threshold(Gate::CLOSING, close);
                g.set_zone(Gate::CLOSING, close_zone);
                g.set_reduction(reduction);
                g.set_attack(attack);
                g.set_release(release);
                g.set_sample_rate(48000);
                g.update_settings();
            }

            void setup(float open, float open_zone, float close, float close_zone, float reduction,
                       float attack = 0.0f, float release = 0.0f)
            {
                setup(gate, open, open_zone, close, close_zone, reduction, attack, release);
            }

            static std::vector<float> run_block(Gate &g, const std::vector<float> &in)
            {
                std::vector<float> out(in.size());
                g.process(&out[0], nullptr, &in[0], in.size());
                return out;
            }

            static std::vector<float> run_single(Gate &g, const std::vector<float> &in)
            {
                std::vector<float> out;
                for (float x: in)
                    out.push_back(g.process(nullptr, x));
                return out;
            }
    };
}

TEST_F(GateTest, WithoutZoneTheGainJumpsAtTheThreshold)
{
    setup(0.1f, 1.0f, 0.1f, 1.0f, 0.01f);
    for (bool hyst: { false, true })
    {
        EXPECT_EQ(gate.amplification(0.0999f, hyst), 0.01f);
        EXPECT_EQ(gate.amplification(0.1001f, hyst), 1.0f);
        EXPECT_EQ(gate.amplification(-0.1001f, hyst), 1.0f);
        EXPECT_FLOAT_EQ(gate.curve(0.05f, hyst), 0.0005f);
        EXPECT_EQ(gate.curve(0.5f, hyst), 0.5f);
    }
}

TEST_F(GateTest, TransitionIsASmoothStepOfTheLogGain)
{
    // Slopes of 1 at both ends of the cubic make the log gain a smooth step
    // from ln(reduction) at the zone start to 0 at the threshold.
    const float threshold = 0.2f, zone = 0.25f, reduction = 0.05f;
    setup(threshold, zone, threshold, zone, reduction);

    const double ls = log(double(threshold) * zone), le = log(double(threshold));
    for (int i = 0; i <= 100; ++i)
    {
        const double l  = ls + (le - ls) * i / 100.0;
        const double t  = (l - ls) / (le - ls);
        const double g  = log(double(reduction)) * (1.0 - t * t * (3.0 - 2.0 * t));
        const float x   = float(exp(l));
        ASSERT_NEAR(log(gate.amplification(x, false)), g, 1e-4) << "t " << t;
        ASSERT_NEAR(log(gate.curve(x, false)), l + g, 1e-4) << "t " << t;
    }
    EXPECT_EQ(gate.amplification(0.01f, false), reduction);
    EXPECT_EQ(gate.amplification(0.3f, false), 1.0f);
}

TEST_F(GateTest, HysteresisKeepsTheGateOpenBetweenTheThresholds)
{
    // Opens at 0.1, closes at 0.05.
    const std::vector<float> in     = { 0.2f, 0.08f, 0.08f, 0.04f, 0.08f, 0.2f };
    const std::vector<float> gains  = { 1.0f, 1.0f,  1.0f,  0.01f, 0.01f, 1.0f };

    Gate block, single;
    setup(block, 0.1f, 1.0f, 0.05f, 1.0f, 0.01f);
    setup(single, 0.1f, 1.0f, 0.05f, 1.0f, 0.01f);
    EXPECT_EQ(run_block(block, in), gains);
    EXPECT_EQ(run_single(single, in), gains);
}

TEST_F(GateTest, BlockFormSwitchesAtAnEdgeSampleFormOnlyPastIt)
{
    // Binary fractions keep the immediate envelope exactly on the edges. At a
    // zone of 1 the threshold itself still gets the reduction; what differs
    // is the state that the next sample sees.
    const std::vector<float> in = { 0.125f, 0.09375f, 0.0625f, 0.09375f };

    Gate block, single;
    setup(block, 0.125f, 1.0f, 0.0625f, 1.0f, 0.01f);
    setup(single, 0.125f, 1.0f, 0.0625f, 1.0f, 0.01f);
    // Reaching the opening edge opens, reaching the closing edge closes.
    EXPECT_EQ(run_block(block, in), (std::vector<float>{ 0.01f, 1.0f, 0.01f, 0.01f }));
    // The opening edge is not passed: the gate stays closed.
    EXPECT_EQ(run_single(single, in), (std::vector<float>{ 0.01f, 0.01f, 0.01f, 0.01f }));

    // Open, then exactly at the closing edge: only the block form closes.
    const std::vector<float> fall = { 0.25f, 0.0625f, 0.09375f };
    EXPECT_EQ(run_block(block, fall), (std::vector<float>{ 1.0f, 0.01f, 0.01f }));
    EXPECT_EQ(run_single(single, fall), (std::vector<float>{ 1.0f, 0.01f, 1.0f }));
}

TEST_F(GateTest, HysteresisArgumentPicksTheCurveWhateverTheState)
{
    setup(0.1f, 1.0f, 0.05f, 1.0f, 0.01f);
    // Closed: the plain form uses the opening curve.
    EXPECT_EQ(gate.amplification(0.08f), 0.01f);
    EXPECT_EQ(gate.amplification(0.08f, true), 1.0f);

    std::vector<float> in = { 0.03f, 0.08f }, out(2);
    gate.amplification(&out[0], &in[0], 2, true);
    EXPECT_EQ(out, (std::vector<float>{ 0.01f, 1.0f }));
    gate.curve(&out[0], &in[0], 2, false);
    EXPECT_FLOAT_EQ(out[0], 0.0003f);
    EXPECT_FLOAT_EQ(out[1], 0.0008f);

    // Open it: the plain form now uses the closing curve.
    gate.process(nullptr, 0.2f);
    EXPECT_EQ(gate.amplification(0.08f), 1.0f);
    EXPECT_EQ(gate.amplification(0.08f, false), 0.01f);
}

TEST_F(GateTest, EnvelopeFollowsAttackAndRelease)
{
    // 10 ms attack (480 samples), 5 ms release (240 samples).
    setup(0.1f, 1.0f, 0.05f, 1.0f, 0.01f, 10.0f, 5.0f);
    std::vector<float> in(480, 1.0f), out(480), env(480);
    gate.process(&out[0], &env[0], &in[0], in.size());
    EXPECT_NEAR(env[479], 1.0f / sqrtf(2.0f), 1e-4f);

    in.assign(48000, 1.0f);
    out.resize(in.size());
    gate.process(&out[0], nullptr, &in[0], in.size());
    in.assign(240, 0.0f);
    gate.process(&out[0], &env[0], &in[0], in.size());
    EXPECT_NEAR(env[239], 1.0f - 1.0f / sqrtf(2.0f), 1e-4f);

    // The one-sample form follows the same envelope.
    float e = -1.0f;
    gate.process(&e, 0.0f);
    EXPECT_LT(e, env[239]);
    EXPECT_GT(e, 0.0f);
}
