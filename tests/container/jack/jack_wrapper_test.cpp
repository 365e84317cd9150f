// The JACK wrapper in the test process against a real jackd on the dummy
// driver: the client and its ports, the no-server failure, and the audio
// that comes out, compared sample for sample with what the LADSPA library
// gives for the same controls and signal.
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <jack/jack.h>
#include <ladspa.h>

#include <container/jack/support/hosted_variant.h>
#include <container/jack/support/jack_server.h>
#include <jack_player.h>
#include <metadata/uri.h>
#include <support/uniform_noise.h>

namespace urx
{
    namespace
    {
        constexpr size_t SIGNAL_FRAMES  = 48000;
        constexpr size_t TAIL_FRAMES    = 16384;
        constexpr size_t LEAD_FRAMES    = 8192;     // zeros the reference sees first

        // A 4:1 compressor at -20 dB with a hard knee and the peak
        // sidechain, whose result does not depend on where blocks split; the
        // sidechain variants listen to their external input.
        float setting(const plugin_metadata_t *meta, const port_t *p)
        {
            const std::string id = p->id;
            auto is = [&](const char *prefix) { return id.compare(0, strlen(prefix), prefix) == 0; };
            if (is("scm"))  return 0.0f;
            if (is("sct"))  return (strncmp(meta->lv2_uid, "sc_", 3) == 0) ? 2.0f : 0.0f;
            if (is("pe0"))  return 1.0f;
            if (is("tl0") || is("gl0")) return 0.1f;
            if (is("kn0"))  return 1.0f;
            if (is("hlr"))  return 4.0f;
            return p->start;
        }

        bool is_setting(const port_t *p)
        {
            return (p->role == ROLE_CONTROL) && (!(p->flags & FLAG_OUTPUT));
        }

        size_t first_nonzero(const std::vector<float> &v)
        {
            for (size_t i = 0; i < v.size(); ++i)
                if (v[i] != 0.0f)
                    return i;
            return v.size();
        }

        // The built LADSPA library, as a LADSPA host runs it.
        class LadspaReference
        {
            private:
                void *lib = nullptr;
                LADSPA_Descriptor_Function entry = nullptr;

            public:
                LadspaReference()
                {
                    lib = dlopen(URX_LADSPA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
                    if (lib != nullptr)
                        entry = reinterpret_cast<LADSPA_Descriptor_Function>(dlsym(lib, "ladspa_descriptor"));
                }
                ~LadspaReference()
                {
                    if (lib != nullptr)
                        dlclose(lib);
                }

                bool loaded() const { return entry != nullptr; }

                // The outputs for the inputs, with the port values from
                // setting(), in blocks of `block` frames.
                std::vector<std::vector<float>> run(const plugin_metadata_t *meta,
                    const std::vector<std::vector<float>> &in, size_t block)
                {
                    const std::string label = std::string(URX_LADSPA_LABEL_PREFIX) + meta->lv2_uid;
                    const LADSPA_Descriptor *d = nullptr;
                    for (unsigned long i = 0; (d = entry(i)) != nullptr; ++i)
                        if (label == d->Label)
                            break;
                    if (d == nullptr)
                        return {};

                    const size_t frames = in[0].size();
                    std::vector<std::vector<float>> out;
                    std::vector<float> values(d->PortCount, 0.0f);
                    LADSPA_Handle h = d->instantiate(d, 48000);

                    // LADSPA ports follow the port list without meshes and
                    // sets; the latency output comes last.
                    size_t index = 0, inputs = 0, outputs = 0;
                    std::vector<std::vector<float> *> bind(d->PortCount, nullptr);
                    out.reserve(8);
                    for (const port_t *p = meta->ports; p->id != nullptr; ++p)
                    {
                        if ((p->role == ROLE_MESH) || (p->role == ROLE_PORT_SET) || (p->role == ROLE_UI))
                            continue;
                        if (p->role == ROLE_AUDIO)
                        {
                            if (p->flags & FLAG_OUTPUT)
                            {
                                out.emplace_back(frames, 0.0f);
                                bind[index] = &out[outputs++];
                            }
                            else
                                bind[index] = const_cast<std::vector<float> *>(&in[inputs++]);
                        }
                        else
                        {
                            values[index] = (is_setting(p)) ? setting(meta, p) : 0.0f;
                            d->connect_port(h, index, &values[index]);
                        }
                        ++index;
                    }
                    d->connect_port(h, index, &values[index]);

                    d->activate(h);
                    for (size_t pos = 0; pos < frames; pos += block)
                    {
                        const size_t n = std::min(block, frames - pos);
                        for (size_t i = 0; i < bind.size(); ++i)
                            if (bind[i] != nullptr)
                                d->connect_port(h, i, bind[i]->data() + pos);
                        d->run(h, n);
                    }
                    d->deactivate(h);
                    d->cleanup(h);
                    return out;
                }
        };

        class JackWrapperTest: public ::testing::TestWithParam<size_t>
        {
            protected:
                static test::JackServer *server;
                static std::string      home;

                static void SetUpTestSuite()
                {
                    char dir[] = "/tmp/urx-jack-home-XXXXXX";
                    ASSERT_NE(nullptr, mkdtemp(dir));
                    home = dir;
                    setenv("HOME", dir, 1);
                    server = new test::JackServer();
                    ASSERT_TRUE(server->start(1024)) << "jackd did not start (is jackd2 installed?)";
                }

                static void TearDownTestSuite()
                {
                    delete server;
                    server = nullptr;
                    std::string cmd = "rm -rf '" + home + "'";
                    EXPECT_EQ(0, system(cmd.c_str()));
                }
        };

        test::JackServer   *JackWrapperTest::server = nullptr;
        std::string         JackWrapperTest::home;

        std::string variant_name(const ::testing::TestParamInfo<size_t> &info)
        {
            return plugin_factories[info.param].metadata->lv2_uid;
        }
    }

    TEST_P(JackWrapperTest, TheClientIsNamedAfterTheVariantWithOneJackPortPerAudioPort)
    {
        test::HostedVariant v(plugin_factories[GetParam()]);
        ASSERT_EQ(STATUS_OK, v.init());
        const plugin_metadata_t *meta = v.metadata();
        EXPECT_STREQ(meta->lv2_uid, v.host()->client_id());

        std::vector<std::string> expected = v.audio_ports(false);
        const std::vector<std::string> outs = v.audio_ports(true);
        expected.insert(expected.end(), outs.begin(), outs.end());

        const std::string pattern = std::string("^") + meta->lv2_uid + ":";
        const char **found = jack_get_ports(v.host()->client(), pattern.c_str(), nullptr, 0);
        ASSERT_NE(nullptr, found);
        std::vector<std::string> names;
        for (const char **p = found; *p != nullptr; ++p)
            names.push_back(*p);
        jack_free(found);
        std::sort(expected.begin(), expected.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(expected, names) << "control, meter and mesh ports make no JACK port";
    }

    TEST_P(JackWrapperTest, OutputEqualsTheLadspaLibrarySampleForSample)
    {
        LadspaReference ladspa;
        ASSERT_TRUE(ladspa.loaded()) << dlerror();

        test::HostedVariant v(plugin_factories[GetParam()]);
        ASSERT_EQ(STATUS_OK, v.init());
        const plugin_metadata_t *meta = v.metadata();

        // The settings go in as the editor's widgets put them in.
        for (const port_t *p = meta->ports; p->id != nullptr; ++p)
            if (is_setting(p))
            {
                JACKUIPort *m = v.mirror(p->id);
                ASSERT_NE(nullptr, m) << p->id;
                m->setValue(setting(meta, p));
            }

        const std::vector<std::string> targets = v.audio_ports(false);
        const std::vector<std::string> sources = v.audio_ports(true);
        std::mt19937 rng(GetParam() + 1);
        std::vector<std::vector<float>> signal;
        for (size_t i = 0; i < targets.size(); ++i)
        {
            signal.push_back(uniform_noise(rng, SIGNAL_FRAMES, 0.8f));
            signal.back()[0] = 0.5f;    // the alignment point
        }

        // The activation's redraw is taken here: the processing asks for
        // the next ones, as the window's icon follows the curve and dot.
        v.host()->test_display_draw();
        JackPlayer player;
        ASSERT_TRUE(player.open("urx_test_player", targets.size(), sources.size()));
        ASSERT_TRUE(player.connect(targets, sources, 30.0));
        ASSERT_TRUE(player.play(signal, TAIL_FRAMES, 120.0, true));
        player.close();
        EXPECT_TRUE(v.host()->test_display_draw());
        const std::vector<std::vector<float>> &got = player.recorded();

        std::vector<std::vector<float>> lead(signal);
        for (std::vector<float> &s : lead)
            s.insert(s.begin(), LEAD_FRAMES, 0.0f);
        const std::vector<std::vector<float>> want = ladspa.run(meta, lead, 1024);
        ASSERT_EQ(sources.size(), want.size());

        const size_t g0 = first_nonzero(got[0]);
        const size_t w0 = first_nonzero(want[0]);
        ASSERT_LT(g0, got[0].size()) << "nothing came out";
        ASSERT_LE(g0 + SIGNAL_FRAMES, got[0].size());
        ASSERT_EQ(LEAD_FRAMES, w0);
        for (size_t c = 0; c < sources.size(); ++c)
        {
            size_t differ = 0, first = SIGNAL_FRAMES;
            for (size_t i = 0; i < SIGNAL_FRAMES; ++i)
                if (got[c][g0 + i] != want[c][w0 + i])
                {
                    if (differ++ == 0)
                        first = i;
                }
            EXPECT_EQ(0u, differ) << sources[c] << ": first at " << first << ": "
                << ((first < SIGNAL_FRAMES) ? got[c][g0 + first] : 0.0f) << " instead of "
                << ((first < SIGNAL_FRAMES) ? want[c][w0 + first] : 0.0f);
        }
    }

    INSTANTIATE_TEST_SUITE_P(Variants, JackWrapperTest, ::testing::Range<size_t>(0, VARIANTS_COUNT), variant_name);

    TEST(JackWrapper, WithoutAServerInitFailsWithTheConnectError)
    {
        setenv("JACK_DEFAULT_SERVER", ("urx-test-none-" + std::to_string(getpid())).c_str(), 1);
        test::HostedVariant v(plugin_factories[VARIANT_dyna_processor_mono]);
        ::testing::internal::CaptureStderr();
        const status_t status = v.init();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(STATUS_JACK_FAILED, status);
        EXPECT_NE(std::string::npos, err.find("[ERR] Could not connect to JACK (status=0x")) << err;
        EXPECT_EQ(nullptr, v.host()->client());
        EXPECT_EQ(nullptr, v.host()->client_id());
        EXPECT_FALSE(v.host()->transfer_dsp_to_ui());
        // The host body tears down after a failed init; a second destroy
        // finds nothing left.
        v.host()->destroy();
        v.host()->destroy();
    }

    TEST(JackWrapper, ARedrawRequestIsSeenOnce)
    {
        test::HostedVariant v(plugin_factories[VARIANT_dyna_processor_mono]);
        JACKWrapper *w = v.host();
        EXPECT_FALSE(w->test_display_draw());
        for (int i = 0; i < 5; ++i)
            w->query_display_draw();
        EXPECT_TRUE(w->test_display_draw());
        EXPECT_FALSE(w->test_display_draw());
        w->query_display_draw();
        EXPECT_TRUE(w->test_display_draw());
    }
}
