// What a host hears: gains, the transfer curve at steady state, channel
// linking, external sidechain, mid/side, bypass, block sizes and rates.

#include <gtest/gtest.h>

#include <algorithm>

#include "dyna_processor_fixture.h"

using namespace urx;
using namespace urx::test;

namespace
{
    class DynaProcessorAudioVariants: public ::testing::TestWithParam<const char *> {};

    // A signal that changes level often: a 300 Hz tone whose amplitude
    // swings between -40 and -6 dBFS twice a second.
    void swinging(float *dst, size_t n, float sr, float phase)
    {
        for (size_t i = 0; i < n; ++i)
        {
            const float t   = float(i) / sr;
            const float db  = -23.0f + 17.0f * sinf(2.0f * float(M_PI) * 2.0f * t + phase);
            dst[i]          = powf(10.0f, db / 20.0f) * sinf(2.0f * float(M_PI) * 300.0f * t + phase);
        }
    }
}

TEST_P(DynaProcessorAudioVariants, WithoutDotsTheOutputIsTheInputTimesBothGains)
{
    Rig rig(GetParam(), 48000, 4800);
    for (size_t c = 0; c < rig.in.size(); ++c)
        swinging(rig.in[c].data(), 4800, 48000.0f, float(c));
    rig.set_all("pe0", 0.0f);
    rig.host->set("g_in", 2.0f);
    rig.host->set("g_out", 0.25f);
    rig.run(512);

    // Mid/side rounds relative to the larger of the two channels.
    for (size_t i = 0; i < 4800; ++i)
    {
        float peak = 0.0f;
        for (size_t c = 0; c < rig.in.size(); ++c)
            peak = std::max(peak, fabsf(rig.in[c][i]));
        for (size_t c = 0; c < rig.out.size(); ++c)
            ASSERT_NEAR(rig.in[c][i] * 0.5f, rig.out[c][i], 1e-6f * peak + 1e-9f)
                << "channel " << c << " sample " << i;
    }
}

TEST_P(DynaProcessorAudioVariants, HostBlockSizesGiveTheSameAudio)
{
    const size_t length = 20000;
    auto render = [&](size_t block) {
        Rig rig(GetParam(), 48000, length);
        for (size_t c = 0; c < rig.in.size(); ++c)
            swinging(rig.in[c].data(), length, 48000.0f, 0.5f * float(c));
        rig.compressor(0.05f);
        rig.set_all("pe1", 1.0f);     // a second dot at -24 dB
        rig.set_all("scm", 1.0f);     // RMS
        rig.run(block);
        return rig.out;
    };

    const auto reference = render(4096);
    for (size_t block : { size_t(1), size_t(64), size_t(1000), size_t(10000) })
    {
        const auto out = render(block);
        for (size_t c = 0; c < out.size(); ++c)
            for (size_t i = 0; i < length; ++i)
                ASSERT_NEAR(reference[c][i], out[c][i], 1e-5f)
                    << "block " << block << " channel " << c << " sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, DynaProcessorAudioVariants, ::testing::ValuesIn(variant_list()));

TEST(DynaProcessorAudio, ConstantLevelConvergesToTheCurveGain)
{
    // Square waves have the same peak and RMS level: the steady-state gain
    // is that of the 4:1 curve at the wave's amplitude in both modes.
    const float threshold = 0.1f;
    for (float mode : { 0.0f, 1.0f })
        for (float a : { 0.05f, 0.2f, 0.5f, 1.0f })
        {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " amplitude " << a);
            Rig rig("dyna_processor_mono", 48000, 48000);
            square(rig.in[0].data(), 48000, a, 48);
            rig.compressor(threshold);
            rig.host->set("scm", mode);
            rig.run(256);

            const float g = compressor_gain(a, threshold);
            for (size_t i = 47000; i < 48000; ++i)
                ASSERT_NEAR(rig.in[0][i] * g, rig.out[0][i], 2e-4f * a) << i;
            EXPECT_NEAR(a, rig.host->level("elm"), 1e-4f * a);
            EXPECT_NEAR(g, rig.host->level("rlm"), 1e-4f);
            EXPECT_NEAR(a * g, rig.host->level("clm"), 1e-4f * a);
        }
}

TEST(DynaProcessorAudio, StereoLinkGivesBothChannelsOneGain)
{
    Rig rig("dyna_processor_stereo", 48000, 24000);
    swinging(rig.in[0].data(), 24000, 48000.0f, 0.0f);
    sine(rig.in[1].data(), 24000, 0.05f, 1234.0f, 48000.0f);
    rig.compressor(0.05f);
    rig.run(256);

    size_t compared = 0;
    float lowest = 1.0f;
    for (size_t i = 0; i < 24000; ++i)
    {
        const float l = rig.in[0][i], r = rig.in[1][i];
        if ((fabsf(l) < 1e-3f) || (fabsf(r) < 1e-3f))
            continue;
        const float gl = rig.out[0][i] / l, gr = rig.out[1][i] / r;
        ASSERT_NEAR(gl, gr, 1e-4f) << i;
        lowest = std::min(lowest, gl);
        ++compared;
    }
    EXPECT_GT(compared, 10000u);
    // The link is not trivial: the gain did move.
    EXPECT_LT(lowest, 0.7f);
}

TEST(DynaProcessorAudio, StereoSoundsLikeLeftRightWithEqualSettings)
{
    // The stereo variant's linked channels against two independent ones
    // given the same controls: both see the same pair, so the audio is the
    // same in every topology.
    const struct { const char *stereo, *lr; float sct; } cases[] =
    {
        { "dyna_processor_stereo", "dyna_processor_lr", 0.0f },
        { "dyna_processor_stereo", "dyna_processor_lr", 1.0f },
        { "sc_dyna_processor_stereo", "sc_dyna_processor_lr", 2.0f },
    };
    for (const auto &k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.stereo << " sct " << k.sct);
        std::vector<std::vector<float>> out[2];
        const char *uid[2] = { k.stereo, k.lr };
        for (size_t v = 0; v < 2; ++v)
        {
            Rig rig(uid[v], 48000, 24000);
            for (size_t c = 0; c < rig.in.size(); ++c)
                swinging(rig.in[c].data(), 24000, 48000.0f, float(c));
            rig.compressor(0.05f);
            rig.set_all("sct", k.sct);
            rig.set_all("scl", 0.0f);
            rig.run(256);
            out[v] = rig.out;
        }
        EXPECT_EQ(out[0], out[1]);
    }
}

TEST(DynaProcessorAudio, ExternalSidechainDrivesTheMainInput)
{
    const float threshold = 0.1f;
    auto run = [&](float sct) {
        Rig rig("sc_dyna_processor_mono", 48000, 24000);
        square(rig.in[0].data(), 24000, 0.1f, 64);     // main input at the threshold
        square(rig.in[1].data(), 24000, 1.0f, 100);    // loud sidechain
        rig.compressor(threshold);
        rig.host->set("sct", sct);
        rig.run(256);
        return rig.out[0][23999] / rig.in[0][23999];
    };
    EXPECT_NEAR(compressor_gain(1.0f, threshold), run(2.0f), 1e-4f);
    EXPECT_NEAR(1.0f, run(0.0f), 1e-4f);
}

TEST(DynaProcessorAudio, ExternalSidechainOfEachStereoVariant)
{
    for (const char *uid : { "sc_dyna_processor_stereo", "sc_dyna_processor_lr", "sc_dyna_processor_ms" })
    {
        SCOPED_TRACE(uid);
        Rig rig(uid, 48000, 24000);
        square(rig.in[0].data(), 24000, 0.05f, 64);
        square(rig.in[1].data(), 24000, 0.05f, 64);
        // Sidechain left loud, right silent; the level is taken from the
        // left sidechain input alone.
        square(rig.in[2].data(), 24000, 1.0f, 100);
        rig.compressor(0.1f);
        rig.set_all("sct", 2.0f);
        rig.set_all("scs", 2.0f);
        rig.run(256);
        const float g = compressor_gain(1.0f, 0.1f);
        EXPECT_NEAR(g, rig.out[0][23999] / rig.in[0][23999], 1e-4f);
        EXPECT_NEAR(g, rig.out[1][23999] / rig.in[1][23999], 1e-4f);
    }
}

TEST(DynaProcessorAudio, MidSideRoundTripAndListen)
{
    Rig rig("dyna_processor_ms", 48000, 4800);
    swinging(rig.in[0].data(), 4800, 48000.0f, 0.0f);
    sine(rig.in[1].data(), 4800, 0.3f, 555.0f, 48000.0f);
    rig.set_all("pe0", 0.0f);
    rig.run(333);
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < 4800; ++i)
            ASSERT_NEAR(rig.in[c][i], rig.out[c][i], 1e-7f) << c << ":" << i;

    // With listen on the outputs carry mid and side.
    rig.host->set("msl", 1.0f);
    rig.run(333);
    for (size_t i = 0; i < 4800; ++i)
    {
        const float l = rig.in[0][i], r = rig.in[1][i];
        ASSERT_NEAR((l + r) * 0.5f, rig.out[0][i], 1e-7f) << i;
        ASSERT_NEAR((l - r) * 0.5f, rig.out[1][i], 1e-7f) << i;
    }
}

TEST(DynaProcessorAudio, SidechainListenOutputsTheLevel)
{
    // Mono: the output is the sidechain level.
    Rig mono("dyna_processor_mono", 48000, 4800);
    square(mono.in[0].data(), 4800, 0.3f, 48);
    mono.host->set("scl", 1.0f);
    mono.host->set("scm", 0.0f);   // peak: the level is the magnitude
    mono.run(256);
    for (size_t i = 0; i < 4800; ++i)
        ASSERT_FLOAT_EQ(0.3f, mono.out[0][i]) << i;

    // Mid/side: the replacement comes after the conversion back to
    // left/right, so each output is its own channel's level.
    Rig ms("dyna_processor_ms", 48000, 4800);
    square(ms.in[0].data(), 4800, 0.4f, 48);
    square(ms.in[1].data(), 4800, 0.2f, 48);
    ms.set_all("scl", 1.0f);
    ms.set_all("scm", 0.0f);
    ms.host->set("scs_m", 0.0f);     // middle: |L + R| / 2 = 0.3
    ms.host->set("scs_s", 1.0f);     // side: |L - R| / 2 = 0.1
    ms.run(256);
    for (size_t i = 0; i < 4800; ++i)
    {
        ASSERT_NEAR(0.3f, ms.out[0][i], 1e-6f) << i;
        ASSERT_NEAR(0.1f, ms.out[1][i], 1e-6f) << i;
    }
}

TEST(DynaProcessorAudio, BypassFadesToTheDrySignalWithoutAClick)
{
    const size_t length = 9600, at = 4800;
    auto render = [&](bool toggle) {
        Rig rig("dyna_processor_mono", 48000, length);
        sine(rig.in[0].data(), length, 0.9f, 100.0f, 48000.0f);
        rig.compressor(0.01f);         // heavy: wet and dry differ a lot
        rig.run(480, at);
        if (toggle)
            rig.host->set("bypass", 1.0f);
        std::vector<float *> in = { rig.in[0].data() + at }, out = { rig.out[0].data() + at };
        rig.host->run(in.data(), out.data(), length - at, 480);
        return rig;
    };
    Rig wet = render(false);
    Rig by = render(true);
    const std::vector<float> &dry = by.in[0], &w = wet.out[0], &o = by.out[0];

    // 5 ms at 48 kHz: 240 samples of fade plus one, then the dry signal
    // (the fade's float steps may leave one more sample).
    for (size_t i = at + 242; i < length; ++i)
        ASSERT_EQ(dry[i], o[i]) << i;
    float max_wet_dry = 0.0f, max_step = 0.0f;
    for (size_t i = at; i < at + 241; ++i)
    {
        max_wet_dry = std::max(max_wet_dry, fabsf(w[i] - dry[i]));
        max_step    = std::max({ max_step, fabsf(dry[i] - dry[i - 1]), fabsf(w[i] - w[i - 1]) });
        // The output lies between wet and dry all through the fade.
        ASSERT_LE(o[i], std::max(w[i], dry[i]) + 1e-6f) << i;
        ASSERT_GE(o[i], std::min(w[i], dry[i]) - 1e-6f) << i;
    }
    ASSERT_GT(max_wet_dry, 0.3f);
    // No jump larger than the signals' own plus one fade step.
    for (size_t i = at - 10; i < at + 250; ++i)
        ASSERT_LE(fabsf(o[i] - o[i - 1]), max_step + max_wet_dry / 240.0f + 1e-6f) << i;
}

TEST(DynaProcessorAudio, SampleRatesFrom8000To192000)
{
    Rig rig("dyna_processor_stereo", 48000, 1);
    const float threshold = 0.1f, a = 0.5f;
    rig.compressor(threshold);
    for (long sr : { 8000L, 11025L, 22050L, 44100L, 48000L, 88200L, 96000L, 176400L, 192000L })
    {
        SCOPED_TRACE(sr);
        rig.host->get()->set_sample_rate(sr);
        const size_t n = size_t(sr) / 2;
        rig.resize(n);
        square(rig.in[0].data(), n, a, 32);
        square(rig.in[1].data(), n, a, 32);
        rig.run(1024);
        EXPECT_TRUE(all_finite(rig.out[0]));
        EXPECT_NEAR(a * compressor_gain(a, threshold), fabsf(rig.out[1][n - 1]), 1e-4f);
        EXPECT_TRUE(rig.host->mesh("isg_l")->consume());
    }
}

TEST(DynaProcessorAudio, RateChangeKeepsTheBypass)
{
    Rig rig("dyna_processor_mono", 48000, 4800);
    sine(rig.in[0].data(), 4800, 0.9f, 100.0f, 48000.0f);
    rig.compressor(0.01f);
    rig.host->set("bypass", 1.0f);
    rig.run(480);
    rig.run(480);
    ASSERT_EQ(rig.in[0], rig.out[0]);

    // The new rate restarts the fade in the wet state; the switch still
    // holds, so the output returns to dry within one fade.
    rig.host->get()->set_sample_rate(44100);
    rig.run(480);
    for (size_t i = 223; i < 4800; ++i)
        ASSERT_EQ(rig.in[0][i], rig.out[0][i]) << i;
}

TEST(DynaProcessorAudio, SidechainModeChangeKeepsTheCompression)
{
    // A steady -6 dBFS square wave through 4:1 above -20 dB: its peak, RMS,
    // mean magnitude and low-pass level are all its amplitude, so a switch
    // between modes while it plays must leave the gain where it was.
    struct row_t { float from, to; };
    const row_t rows[] = { { 0, 1 }, { 0, 3 }, { 2, 1 }, { 1, 3 }, { 3, 1 }, { 1, 0 } };
    const float a = 0.5f, threshold = 0.1f;
    const size_t SR = 48000, before = SR, after = SR / 4;
    for (const row_t &r : rows)
    {
        SCOPED_TRACE(testing::Message() << "scm " << r.from << " to " << r.to);
        Rig rig("dyna_processor_mono", SR, before + after);
        square(rig.in[0].data(), before + after, a, 48);
        rig.compressor(threshold);
        rig.host->set("scm", r.from);
        rig.run(256, before);

        rig.host->set("scm", r.to);
        float *in = rig.in[0].data() + before, *out = rig.out[0].data() + before;
        rig.host->run(&in, &out, after, 256);

        const float g = compressor_gain(a, threshold);
        for (size_t i = before; i < before + after; ++i)
            ASSERT_NEAR(rig.in[0][i] * g, rig.out[0][i], 1e-3f * a) << "sample " << i;
    }
}

TEST_P(DynaProcessorAudioVariants, InPlaceAndSharedHostBuffersGiveTheSameAudioAndMeters)
{
    // The outputs are written straight into the host's buffers while the
    // bypass stays wet: a host processing in place, or one that gives two
    // outputs one buffer, must hear and see what separate buffers give.
    const size_t length = 4800;
    struct result_t
    {
        std::vector<std::vector<float>> out;
        std::vector<float>              meters;
    };
    enum layout_t { SEPARATE, IN_PLACE, ONE_OUTPUT_BUFFER };
    auto render = [&](layout_t layout, bool bypass_at_half) {
        Rig rig(GetParam(), 48000, length);
        for (size_t c = 0; c < rig.in.size(); ++c)
            swinging(rig.in[c].data(), length, 48000.0f, float(c));
        rig.compressor(0.05f);
        rig.set_all("cdr", 0.5f); // a dry share, so that the mix reads the input
        std::vector<float> shared(length, 0.0f);
        std::vector<float *> in, out;
        for (size_t c = 0; c < rig.in.size(); ++c)
            in.push_back(rig.in[c].data());
        for (size_t c = 0; c < rig.out.size(); ++c)
        {
            if (layout == IN_PLACE)
                out.push_back(rig.in[c].data());
            else if (layout == ONE_OUTPUT_BUFFER)
                out.push_back(shared.data());
            else
                out.push_back(rig.out[c].data());
        }
        for (size_t done = 0; done < length; done += 480)
        {
            if (bypass_at_half && (done == length / 2))
                rig.host->set("bypass", 1.0f);
            std::vector<float *> pi, po;
            for (float *p : in)
                pi.push_back(p + done);
            for (float *p : out)
                po.push_back(p + done);
            rig.host->run(pi.data(), po.data(), 480, 480);
        }
        result_t r;
        for (float *p : out)
            r.out.emplace_back(p, p + length);
        const plugin_metadata_t *meta = rig.host->get()->get_metadata();
        for (const port_t *p = meta->ports; p->id != nullptr; ++p)
            if (p->role == ROLE_METER)
                r.meters.push_back(rig.host->level(p->id));
        return r;
    };

    for (const bool bypass : { false, true })
    {
        const result_t ref = render(SEPARATE, bypass);
        const result_t in_place = render(IN_PLACE, bypass);
        EXPECT_EQ(ref.out, in_place.out) << "in place, bypass " << bypass;
        EXPECT_EQ(ref.meters, in_place.meters) << "in place, bypass " << bypass;
        if (ref.out.size() < 2)
            continue;
        // The last channel written wins the shared buffer.
        const result_t shared = render(ONE_OUTPUT_BUFFER, bypass);
        EXPECT_EQ(ref.out.back(), shared.out[0]) << "one buffer, bypass " << bypass;
        EXPECT_EQ(ref.meters, shared.meters) << "one buffer, bypass " << bypass;
    }
}
