// Life cycle, port binding, settings and the graphs the plug-in hands to the
// editor, driven through the test host.

#include <gtest/gtest.h>

#include "dyna_processor_fixture.h"

using namespace urx;
using namespace urx::test;

namespace
{
    class DynaProcessorVariants: public ::testing::TestWithParam<const char *> {};

    // Ids of the history and curve meshes of a variant.
    std::vector<std::string> mesh_ids(TestHost *host, const char *prefix)
    {
        std::vector<std::string> ids;
        for (const port_t *p = host->get()->get_metadata()->ports; p->id != nullptr; ++p)
            if ((p->role == ROLE_MESH) && (!strncmp(p->id, prefix, strlen(prefix))))
                ids.push_back(p->id);
        return ids;
    }
}

TEST_P(DynaProcessorVariants, ProcessesAudioMetersAndGraphs)
{
    Rig rig(GetParam(), 48000, 10000);
    for (auto &b : rig.in)
        sine(b.data(), b.size(), 0.5f, 440.0f, 48000.0f);
    rig.compressor(0.1f);
    rig.run(10000);     // one host block: three processing pieces
    rig.run(10000);     // settled: the meters show the compression

    for (auto &b : rig.out)
    {
        EXPECT_TRUE(all_finite(b));
        EXPECT_GT(fabsf(b[9999]) + fabsf(b[9990]), 0.0f);
    }
    // The curve and the gain reduction show the compression.
    const std::string s = control_suffixes(GetParam())[0];
    EXPECT_LT(rig.host->level(("rlm" + s).c_str()), 0.9f);
    EXPECT_GT(rig.host->level(("elm" + s).c_str()), 0.2f);
    EXPECT_GT(rig.host->level(("clm" + s).c_str()), 0.0f);

    TestHost *h = rig.host.get();
    for (const char *prefix : { "isg", "osg", "scg", "evg", "grg" })
        for (const std::string &id : mesh_ids(h, prefix))
        {
            mesh_t *m = h->mesh(id.c_str())->get();
            ASSERT_TRUE(m->containsData()) << id;
            EXPECT_EQ(2u, m->buffers);
            EXPECT_EQ(400u, m->items);
            EXPECT_FLOAT_EQ(5.0f, m->arrays[0][0]) << id;
            EXPECT_NEAR(0.0f, m->arrays[0][399], 1e-5f) << id;
        }
    for (const char *prefix : { "ccg", "cmg" })
        for (const std::string &id : mesh_ids(h, prefix))
        {
            mesh_t *m = h->mesh(id.c_str())->get();
            ASSERT_TRUE(m->containsData()) << id;
            EXPECT_EQ(2u, m->buffers);
            EXPECT_EQ(256u, m->items);
            EXPECT_NEAR(2.5118864e-4f, m->arrays[0][0], 1e-9f);      // -72 dB
            EXPECT_NEAR(15.84893f, m->arrays[0][255], 1e-3f);
            // 4:1 above -20 dB: +24 dB in gives -20 + 44 / 4 = -9 dB out.
            EXPECT_NEAR(0.3548f, m->arrays[1][255], 1e-3f) << id;
        }
    // Activation, then one per process call.
    EXPECT_EQ(3u, h->host_wrapper()->display_requests());
}

INSTANTIATE_TEST_SUITE_P(Variants, DynaProcessorVariants, ::testing::ValuesIn(variant_list()));

TEST(DynaProcessor, WithoutSampleRatePassesThroughThenAppliesSettings)
{
    Rig rig("dyna_processor_mono", 0, 256);
    sine(rig.in[0].data(), 256, 0.5f, 1000.0f, 48000.0f);
    rig.host->set("g_in", 0.5f);
    rig.run(256);
    EXPECT_EQ(rig.in[0], rig.out[0]);

    ICanvas cv;
    EXPECT_FALSE(rig.host->get()->inline_display(&cv, 64, 64));

    // The gain set before the rate existed is applied without a new change.
    rig.host->get()->set_sample_rate(48000);
    rig.run(256);
    for (size_t i = 0; i < 256; ++i)
        ASSERT_FLOAT_EQ(rig.in[0][i] * 0.5f, rig.out[0][i]) << i;
}

TEST(DynaProcessor, IncompletePortSetPassesThrough)
{
    // An adapter that added only the audio ports: nothing is bound.
    dsp::init();
    dyna_processor_stereo p;
    TestWrapper w;
    const port_t *list = p.get_metadata()->ports;
    std::vector<std::unique_ptr<TestAudioPort>> audio;
    for (size_t i = 0; i < 4; ++i)
    {
        audio.emplace_back(new TestAudioPort(&list[i]));
        p.add_port(audio.back().get());
    }
    p.init(&w);
    p.set_sample_rate(48000);
    p.activate();

    std::vector<float> l(100), r(100), ol(100, 0.0f), or_(100, 0.0f);
    sine(l.data(), 100, 0.3f, 500.0f, 48000.0f);
    sine(r.data(), 100, 0.2f, 700.0f, 48000.0f);
    audio[0]->bind(l.data());
    audio[1]->bind(r.data());
    audio[2]->bind(ol.data());
    audio[3]->bind(or_.data());
    p.update_settings();
    p.process(100);
    EXPECT_EQ(l, ol);
    EXPECT_EQ(r, or_);
    ICanvas cv;
    EXPECT_FALSE(p.inline_display(&cv, 32, 32));
    p.destroy();
    p.destroy();    // a second destroy does nothing
}

TEST(DynaProcessor, RateBelowEightyHertzSkipsHistoriesOnly)
{
    Rig rig("dyna_processor_mono", 50, 200);
    square(rig.in[0].data(), 200, 0.5f, 10);
    rig.compressor(0.1f);
    rig.run(200);
    EXPECT_FALSE(rig.host->mesh("isg")->get()->containsData());
    EXPECT_FALSE(rig.host->mesh("grg")->get()->containsData());
    EXPECT_TRUE(rig.host->mesh("ccg")->get()->containsData());
    EXPECT_TRUE(all_finite(rig.out[0]));
    EXPECT_LT(fabsf(rig.out[0][199]), 0.5f);

    // Back at a usable rate the histories return.
    rig.host->get()->set_sample_rate(8000);
    rig.run(200);
    EXPECT_TRUE(rig.host->mesh("isg")->get()->containsData());
}

TEST(DynaProcessor, CurveMeshesAreResentOnDemand)
{
    Rig rig("dyna_processor_lr", 48000, 64);
    TestHost *h = rig.host.get();
    rig.run(64);
    const char *meshes[] = { "ccg_l", "cmg_l", "ccg_r", "cmg_r" };
    for (const char *id : meshes)
        EXPECT_TRUE(h->mesh(id)->consume()) << id;

    // Nothing changed: nothing is sent.
    rig.run(64);
    for (const char *id : meshes)
        EXPECT_FALSE(h->mesh(id)->consume()) << id;

    // Makeup moves the curve, not the model.
    h->set("omk_l", 2.0f);
    rig.run(64);
    EXPECT_TRUE(h->mesh("ccg_l")->consume());
    EXPECT_FALSE(h->mesh("cmg_l")->consume());
    EXPECT_FALSE(h->mesh("ccg_r")->consume());

    // A dot moves both.
    h->set("tl0_r", 0.1f);
    rig.run(64);
    EXPECT_TRUE(h->mesh("ccg_r")->consume());
    EXPECT_TRUE(h->mesh("cmg_r")->consume());
    EXPECT_FALSE(h->mesh("ccg_l")->consume());

    // An editor connecting gets both curves of both channels.
    h->get()->deactivate_ui();
    h->get()->activate_ui();
    rig.run(64);
    for (const char *id : meshes)
        EXPECT_TRUE(h->mesh(id)->consume()) << id;
}

TEST(DynaProcessor, CurveWaitsUntilTheEditorTookTheLastOne)
{
    Rig rig("dyna_processor_mono", 48000, 64);
    TestHost *h = rig.host.get();
    rig.run(64);
    // The editor has not taken the first curve; the new one waits.
    h->set("omk", 2.0f);
    rig.run(64);
    mesh_t *m = h->mesh("ccg")->get();
    ASSERT_TRUE(m->containsData());
    EXPECT_NEAR(1.0f, m->arrays[1][200] / m->arrays[0][200], 1e-4f);   // still makeup 1
    h->mesh("ccg")->consume();
    rig.run(64);
    ASSERT_TRUE(m->containsData());
    EXPECT_NEAR(2.0f, m->arrays[1][200] / m->arrays[0][200], 1e-4f);
}

TEST(DynaProcessor, PauseFreezesHistoriesAndClearEmptiesThem)
{
    Rig rig("dyna_processor_mono", 48000, 4800);
    TestHost *h = rig.host.get();
    square(rig.in[0].data(), 4800, 0.5f, 48);
    rig.run(4800);
    ASSERT_TRUE(h->mesh("isg")->consume());
    ASSERT_TRUE(h->mesh("osg")->consume());

    h->set("pause", 1.0f);
    rig.run(4800);
    EXPECT_FALSE(h->mesh("isg")->consume());
    EXPECT_FALSE(h->mesh("osg")->consume());

    h->set("clear", 1.0f);
    rig.run(480);
    mesh_t *m = h->mesh("isg")->get();
    ASSERT_TRUE(m->containsData());
    for (size_t i = 0; i < 400; ++i)
        ASSERT_EQ(0.0f, m->arrays[1][i]) << i;
    h->mesh("isg")->consume();

    h->set("clear", 0.0f);
    rig.run(480);
    EXPECT_FALSE(h->mesh("isg")->consume());

    h->set("pause", 0.0f);
    rig.run(4800);
    ASSERT_TRUE(m->containsData());
    EXPECT_NEAR(0.5f, m->arrays[1][399], 1e-6f);
}

TEST(DynaProcessor, HistoryPointsFollowTheRate)
{
    // One point per 12.5 ms: 44100 Hz gives 551 samples a point.
    Rig rig("dyna_processor_mono", 44100, 551 * 3);
    for (size_t i = 0; i < 551; ++i)
        rig.in[0][551 + i] = 0.25f;     // the second point only
    rig.run(551 * 3);
    mesh_t *m = rig.host->mesh("isg")->get();
    ASSERT_TRUE(m->containsData());
    EXPECT_EQ(0.0f, m->arrays[1][397]);
    EXPECT_FLOAT_EQ(0.25f, m->arrays[1][398]);
    EXPECT_EQ(0.0f, m->arrays[1][399]);
}

TEST(DynaProcessor, FeedBackTakesNoCompressionAboveTheLastDot)
{
    auto run = [](float sct, float hlr) {
        Rig rig("dyna_processor_mono", 48000, 9600);
        square(rig.in[0].data(), 9600, 0.8f, 96);
        rig.compressor(0.1f);
        rig.host->set("sct", sct);
        rig.host->set("hlr", hlr);
        rig.run(256);
        return rig.out[0];
    };
    EXPECT_EQ(run(1.0f, 4.0f), run(1.0f, 1.0f));
    EXPECT_NE(run(1.0f, 0.5f), run(1.0f, 1.0f));
    EXPECT_NE(run(0.0f, 4.0f), run(0.0f, 1.0f));
}

TEST(DynaProcessor, SilentFeedBackKeepsTheGainOfSilence)
{
    // A dot at -24 dB with a 2:1 expansion below it: silence gets the
    // curve's gain for level 0.
    Rig rig("dyna_processor_mono", 48000, 4800);
    rig.host->set("sct", 1.0f);
    rig.host->set("tl0", 0.0631f);
    rig.host->set("gl0", 0.0631f);
    rig.host->set("kn0", 1.0f);
    rig.host->set("llr", 2.0f);
    rig.run(256);
    EXPECT_EQ(0.0f, rig.host->level("slm"));
    EXPECT_EQ(0.0f, rig.host->level("elm"));
    // reduction(0) evaluates the clamped level 1e-10: (1e-10 / 0.0631)^(2 - 1).
    const float expected = 1e-10f / 0.0631f;
    EXPECT_NEAR(expected, rig.host->level("rlm"), expected * 1e-3f);
}
