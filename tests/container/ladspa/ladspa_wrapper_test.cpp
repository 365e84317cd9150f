// The adapter around a small plug-in whose port list holds every role the
// adapter treats differently: the host's port indexes, the descriptor's
// and the plug-in's own port order must all agree.

#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <container/ladspa/ladspa_descriptors.h>
#include <container/ladspa/ladspa_wrapper.h>
#include <core/executor.h>
#include <core/plugin.h>
#include <dsp/dsp.h>
#include <metadata/units.h>

namespace urx
{
    namespace
    {
        // The ports one row of the set would have; like fake_ports, the list ends at the entry
        // with a null id.
        const port_t row_ports[] =
        {
            { "row_gain", "Row gain", UNIT_NONE, ROLE_CONTROL, 0, 0.0f, 0.0f, 1.0f, 0.0f, nullptr, nullptr },
            { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
        };

        const char * const rows[] = { "A", "B", nullptr };

        // The position here, in the plug-in's port list and at the host can all differ. The level
        // is entry 4, plug-in port 4 and host port 2; the meter is entry 6, plug-in port 5 and
        // host port 3. Moving an entry means adjusting the indexes in FakePlugin and host_index_t.
        const port_t fake_ports[] =
        {
            { "in",     "In",       UNIT_NONE,  ROLE_AUDIO,     0,                          0.0f,   0.0f,   0.0f,   0.0f,   nullptr, nullptr },
            { "ui_in",  "UI input", UNIT_NONE,  ROLE_UI,        0,                          0.0f,   0.0f,   0.0f,   0.0f,   nullptr, nullptr },
            { "out",    "Out",      UNIT_NONE,  ROLE_AUDIO,     FLAG_OUTPUT,                0.0f,   0.0f,   0.0f,   0.0f,   nullptr, nullptr },
            { "graph",  "Graph",    UNIT_NONE,  ROLE_MESH,      FLAG_OUTPUT,                0.0f,   0.0f,   16.0f,  2.0f,   nullptr, nullptr },
            { "level",  "Level",    UNIT_DB,    ROLE_CONTROL,   FLAG_LOWER | FLAG_UPPER,    0.0f,   4.0f,   1.0f,   0.0f,   nullptr, nullptr },
            { "rows",   "Rows",     UNIT_ENUM,  ROLE_PORT_SET,  0,                          0.0f,   0.0f,   0.0f,   0.0f,   rows,    row_ports },
            { "meter",  "Meter",    UNIT_GAIN_AMP, ROLE_METER,  FLAG_OUTPUT,                0.0f,   0.0f,   0.0f,   0.0f,   nullptr, nullptr },
            { nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, nullptr }
        };

        const plugin_metadata_t fake_metadata =
        {
            "Fake", "Fake plug-in", "FK", nullptr, "fake", "fake", 1, 0x010000, nullptr, fake_ports, nullptr
        };

        // Multiplies its input by the level and meters the level; reports
        // a latency of 64 samples.
        class FakePlugin: public plugin_t
        {
            public:
                // Static, because the count is read after the plug-in itself is gone.
                static int      deleted;
                // Counts update_settings calls, which shows whether the wrapper skips it when no
                // input changed.
                size_t          updates         = 0;
                long            rate            = 0;
                // Set by destroy and checked in the destructor, so a wrapper that deletes without
                // destroying fails the test.
                bool            destroyed       = false;
                // Copied from the port in update_settings and used in process, so a missed
                // settings update shows in the output samples.
                float           level           = 0.0f;

                FakePlugin(): plugin_t(fake_metadata) {}
                virtual ~FakePlugin() override
                {
                    EXPECT_TRUE(destroyed) << "destroy() runs before deletion";
                    ++deleted;
                }

                // These two accessors let the tests see which ports the wrapper handed over, and
                // in what order.
                size_t          port_count() const      { return ports.size(); }
                IPort          *port(size_t i) const    { return ports[i]; }

                // The latency is in place once init returns; the host reads it back as 64 from the
                // LATENCY port after a run.
                virtual void    init(IWrapper *w) override
                {
                    plugin_t::init(w);
                    latency     = 64;
                }
                virtual void    update_sample_rate(long sr) override { rate = sr; }
                virtual void    destroy() override { destroyed = true; plugin_t::destroy(); }
                virtual void    update_settings() override
                {
                    ++updates;
                    // Index 4 counts the placeholders of the UI and mesh ports; leaving those out
                    // would shift the level to 2.
                    level       = ports[4]->getValue();
                }
                virtual void    process(size_t samples) override
                {
                    const float *in = ports[0]->getBuffer<float>();
                    float *out      = ports[2]->getBuffer<float>();
                    // An audio port the host has not connected has no buffer, so the samples are
                    // skipped while the meter is still set.
                    if ((in != nullptr) && (out != nullptr))
                        for (size_t i = 0; i < samples; ++i)
                            out[i]      = in[i] * level;
                    // The meter is entry 6 in the list but port 5 here, because the port set takes
                    // no place.
                    ports[5]->setValue(level);
                }
        };

        int FakePlugin::deleted = 0;

        // The host's numbering: list order without the UI, mesh and port set entries, then the
        // latency port, which is not in fake_ports. HOST_PORTS is the count, 5, and so the first
        // invalid index.
        enum host_index_t { IN, OUT, LEVEL, METER, LATENCY, HOST_PORTS };
    }

    TEST(LADSPADescriptor, ListsTheSamePortsTheInstanceCreates)
    {
        LADSPA_Descriptor d;
        // An assertion that ends the test, since everything below reads the filled descriptor.
        ASSERT_TRUE(ladspa_make_descriptor(&d, 77, "label/fake", fake_metadata));

        EXPECT_EQ(d.UniqueID, 77UL);
        EXPECT_STREQ(d.Label, "label/fake");
        EXPECT_STREQ(d.Name, "Fake plug-in - Fake");
        ASSERT_EQ(d.PortCount, unsigned(HOST_PORTS));

        // Control names carry their unit and audio names do not. The last entry is the latency
        // output that the adapter adds itself.
        static const char * const names[] = { "In", "Out", "Level (dB)", "Meter (G)", "latency" };
        static const LADSPA_PortDescriptor kinds[] =
        {
            LADSPA_PORT_AUDIO | LADSPA_PORT_INPUT,
            LADSPA_PORT_AUDIO | LADSPA_PORT_OUTPUT,
            LADSPA_PORT_CONTROL | LADSPA_PORT_INPUT,
            LADSPA_PORT_CONTROL | LADSPA_PORT_OUTPUT,
            LADSPA_PORT_CONTROL | LADSPA_PORT_OUTPUT
        };
        for (size_t i = 0; i < HOST_PORTS; ++i)
        {
            EXPECT_STREQ(d.PortNames[i], names[i]);
            EXPECT_EQ(d.PortDescriptors[i], kinds[i]) << names[i];
        }
        // Releases what ladspa_make_descriptor allocated for the contents; d itself is a local
        // variable.
        ladspa_free_descriptor(&d);
    }

    // ladspa_instantiate fills the operation table before it makes a wrapper.
    class LADSPAWrapperTest: public ::testing::Test
    {
        protected:
            // The tests construct LADSPAWrapper directly and so bypass ladspa_instantiate; the
            // table has to be filled here, once, before the first wrapper.
            static void SetUpTestSuite() { dsp::init(); }
    };

    TEST_F(LADSPAWrapperTest, HostIndexesReachThePluginsPorts)
    {
        // The wrapper takes ownership and deletes the plug-in, so the test has no delete of its
        // own.
        FakePlugin *plugin = new FakePlugin();
        // The counter runs on across tests, so only the difference from this starting value means
        // anything.
        const int deleted = FakePlugin::deleted;
        {
            // Lives in its own block, so that its destructor has run before the deletion count is
            // checked.
            LADSPAWrapper w(plugin);
            ASSERT_TRUE(w.init(44100));
            EXPECT_EQ(plugin->rate, 44100);

            // Placeholders for the UI and mesh ports, nothing for the port set.
            ASSERT_EQ(plugin->port_count(), 6U);
            // Seven list entries give six ports: the port set is dropped, which moves the meter up
            // behind the level.
            static const char * const ids[] = { "in", "ui_in", "out", "graph", "level", "meter" };
            for (size_t i = 0; i < 6; ++i)
                EXPECT_STREQ(plugin->port(i)->metadata()->id, ids[i]);
            EXPECT_EQ(plugin->port(1)->getBuffer(), nullptr);
            EXPECT_EQ(plugin->port(3)->getBuffer(), nullptr);

            // The outputs start at -1, which neither the expected meter of 2 nor the latency of 64
            // can be mistaken for.
            float in[8], out[8], level = 2.0f, meter = -1.0f, latency = -1.0f;
            for (size_t i = 0; i < 8; ++i)
                in[i]       = float(i);
            w.connect(IN, in);
            w.connect(OUT, out);
            w.connect(LEVEL, &level);
            w.connect(METER, &meter);
            w.connect(LATENCY, &latency);
            w.connect(HOST_PORTS, &level);      // past the end: ignored
            w.connect(999, &level);

            w.activate();
            EXPECT_TRUE(plugin->active());

            w.run(8);
            EXPECT_EQ(plugin->updates, 1U) << "the first cycle applies the settings";
            for (size_t i = 0; i < 8; ++i)
                EXPECT_EQ(out[i], 2.0f * float(i));
            EXPECT_EQ(meter, 2.0f);
            EXPECT_EQ(latency, 64.0f);

            w.run(8);
            EXPECT_EQ(plugin->updates, 1U) << "nothing changed";

            // The host changes its connected variable between runs. The 9 is clamped to 4, which
            // still differs from 2, so one more update follows and in[1] = 1 comes out as 4.
            level       = 9.0f;
            w.run(8);
            EXPECT_EQ(plugin->updates, 2U);
            EXPECT_EQ(out[1], 4.0f) << "clamped to the upper bound";

            w.deactivate();
            EXPECT_FALSE(plugin->active());

            IExecutor *e = w.get_executor();
            ASSERT_NE(e, nullptr);
            // A second request must return the same executor rather than make another.
            EXPECT_EQ(w.get_executor(), e);
        }
        EXPECT_EQ(FakePlugin::deleted, deleted + 1);
    }

    TEST_F(LADSPAWrapperTest, UnconnectedPortsAreSkipped)
    {
        FakePlugin *plugin = new FakePlugin();
        LADSPAWrapper w(plugin);
        ASSERT_TRUE(w.init(48000));
        w.activate();
        // No port is connected, yet the first cycle still applies the settings: level becomes the
        // default 1 from fake_ports, and process meets null buffers.
        w.run(16);
        EXPECT_EQ(plugin->level, 1.0f) << "an unbound input keeps its default";
        w.deactivate();
    }

    TEST(LADSPAPortNames, UnitTextIsAppended)
    {
        const std::string long_name(300, 'x');
        // A unit outside the table, UNIT_TOTAL + 5, adds no text. The 300-character name stays
        // whole without a unit; with one the result is cut to 254 characters, so the unit text is
        // lost.
        struct { const char *name; size_t unit; std::string expected; } cases[] =
        {
            { "Input gain",         UNIT_GAIN_AMP,  "Input gain (G)" },
            { "Reactivity",         UNIT_MS,        "Reactivity (ms)" },
            { "Bypass",             UNIT_BOOL,      "Bypass" },
            { "Mode",               UNIT_ENUM,      "Mode" },
            { "Odd",                UNIT_TOTAL + 5, "Odd" },
            { long_name.c_str(),    UNIT_NONE,      long_name },
            { long_name.c_str(),    UNIT_HZ,        long_name.substr(0, 254) },
        };
        for (const auto &c : cases)
        {
            // The caller owns the returned string and releases it with free, also when no unit was
            // added.
            char *s = ladspa_add_units(c.name, c.unit);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(std::string(s), c.expected) << c.name;
            free(s);
        }
    }
}
