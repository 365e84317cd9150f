// The built LADSPA library as a host sees it: loaded with dlopen, read only
// through ladspa_descriptor and the descriptors' callbacks.

#include <dlfcn.h>
#include <ladspa.h>
#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
    const char LABEL_PREFIX[] = "http://urx-plugins.org/plugins/ladspa/";

    class LADSPALibrary: public ::testing::Test
    {
        protected:
            static void                        *lib;
            static LADSPA_Descriptor_Function   entry;

            static void SetUpTestSuite()
            {
                lib     = dlopen(URX_LADSPA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
                ASSERT_NE(lib, nullptr) << dlerror();
                entry   = reinterpret_cast<LADSPA_Descriptor_Function>(dlsym(lib, "ladspa_descriptor"));
                ASSERT_NE(entry, nullptr);
            }

            static void TearDownTestSuite()
            {
                if (lib != nullptr)
                    dlclose(lib);
                lib     = nullptr;
                entry   = nullptr;
            }

            // Index of the port with that name; PortCount when there is none.
            static unsigned long port(const LADSPA_Descriptor *d, const char *name)
            {
                for (unsigned long i = 0; i < d->PortCount; ++i)
                    if (strcmp(d->PortNames[i], name) == 0)
                        return i;
                return d->PortCount;
            }
    };

    void                        *LADSPALibrary::lib     = nullptr;
    LADSPA_Descriptor_Function   LADSPALibrary::entry   = nullptr;

    TEST_F(LADSPALibrary, EightVariantsInTheFixedOrder)
    {
        static const char * const uids[] =
        {
            "dyna_processor_mono", "dyna_processor_stereo", "dyna_processor_lr", "dyna_processor_ms",
            "sc_dyna_processor_mono", "sc_dyna_processor_stereo", "sc_dyna_processor_lr", "sc_dyna_processor_ms"
        };
        // Ports of the lists without their meshes, plus the latency output.
        static const unsigned long port_counts[] = { 72, 79, 141, 142, 73, 81, 143, 144 };

        for (unsigned long i = 0; i < 8; ++i)
        {
            SCOPED_TRACE(uids[i]);
            const LADSPA_Descriptor *d = entry(i);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->UniqueID, 4868978UL + i);
            EXPECT_EQ(std::string(d->Label), std::string(LABEL_PREFIX) + uids[i]);
            EXPECT_STREQ(d->Maker, "URX LADSPA");
            EXPECT_EQ(d->Properties, LADSPA_PROPERTY_HARD_RT_CAPABLE);
            EXPECT_EQ(d->PortCount, port_counts[i]);
            EXPECT_EQ(d->run_adding, nullptr);
            EXPECT_EQ(d->set_run_adding_gain, nullptr);
            EXPECT_EQ(entry(i), d) << "the table is built once";
        }
        EXPECT_EQ(entry(8), nullptr);
        EXPECT_EQ(entry(~0UL), nullptr);
        EXPECT_STREQ(entry(0)->Name, "Dynamic Processor Mono - Dynamikprozessor Mono");
    }

    TEST_F(LADSPALibrary, MonoPortsAndHints)
    {
        struct hint_t
        {
            const char     *name;
            int             hint;
            float           lower;
            float           upper;
        };
        static const hint_t hints[] =
        {
            { "Bypass",                     0x205,  0.0f,   1.0f        },
            { "Input gain (G)",             0x253,  0.0f,   10.0f       },
            { "Sidechain type",             0x063,  0.0f,   1.0f        },
            { "Sidechain mode",             0x263,  0.0f,   3.0f        },
            { "Sidechain reactivity (ms)",  0x0D3,  0.0f,   250.0f      },
            { "Release time default (ms)",  0x293,  0.0f,   5000.0f     },
            { "Threshold 0 (G)",            0x0D3,  0.00025f, 15.84893f },
            { "Threshold 3 (G)",            0x093,  0.00025f, 15.84893f },
            { "Knee 0 (G)",                 0x113,  0.0631f, 1.0f       },
            { "Point enable 0",             0x245,  0.0f,   1.0f        },
            { "Dry gain (G)",               0x213,  0.0f,   10.0f       },
            { "Reduction level meter (G)",  0x253,  0.0f,   251.18861f  },
            { "latency",                    0x021,  0.0f,   0.0f        },
        };

        const LADSPA_Descriptor *d = entry(0);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->PortCount, 72UL);

        for (const hint_t &h : hints)
        {
            SCOPED_TRACE(h.name);
            const unsigned long i = port(d, h.name);
            ASSERT_LT(i, d->PortCount);
            EXPECT_EQ(int(d->PortRangeHints[i].HintDescriptor), h.hint);
            EXPECT_FLOAT_EQ(d->PortRangeHints[i].LowerBound, h.lower);
            EXPECT_FLOAT_EQ(d->PortRangeHints[i].UpperBound, h.upper);
        }

        EXPECT_EQ(port(d, "latency"), 71UL);
        EXPECT_EQ(d->PortDescriptors[71], LADSPA_PORT_CONTROL | LADSPA_PORT_OUTPUT);
        EXPECT_EQ(d->PortDescriptors[0], LADSPA_PORT_AUDIO | LADSPA_PORT_INPUT);
        EXPECT_EQ(d->PortDescriptors[1], LADSPA_PORT_AUDIO | LADSPA_PORT_OUTPUT);
        EXPECT_EQ(d->PortDescriptors[port(d, "Input level meter (G)")], LADSPA_PORT_CONTROL | LADSPA_PORT_OUTPUT);
        EXPECT_EQ(d->PortDescriptors[port(d, "Bypass")], LADSPA_PORT_CONTROL | LADSPA_PORT_INPUT);

        // The editor's graphs are not host ports.
        for (const char *mesh: { "Curve modelling graph", "Curve graph", "Sidechain graph", "Envelope graph",
                                  "Gain reduciton", "Input signal graph", "Output signal graph" })
            EXPECT_EQ(port(d, mesh), d->PortCount) << mesh;

        // The external sidechain adds a third type.
        const LADSPA_Descriptor *sc = entry(4);
        const unsigned long sct = port(sc, "Sidechain type");
        ASSERT_LT(sct, sc->PortCount);
        EXPECT_EQ(int(sc->PortRangeHints[sct].HintDescriptor), 0x063);
        EXPECT_FLOAT_EQ(sc->PortRangeHints[sct].UpperBound, 2.0f);
    }

    TEST_F(LADSPALibrary, SampleRateLimits)
    {
        const LADSPA_Descriptor *d = entry(0);
        ASSERT_NE(d, nullptr);

        struct row_t
        {
            unsigned long   rate;
            const char     *error;      // null: accepted
        };
        static const row_t rows[] =
        {
            { 0,        "[ERR] Unsupported sample rate: 0, minimum supported sample rate is 1\n" },
            { 1,        nullptr },
            { 192000,   nullptr },
            { 192001,   "[ERR] Unsupported sample rate: 192001, maximum supportes sample rate is 192000\n" },
        };
        for (const row_t &r : rows)
        {
            SCOPED_TRACE(r.rate);
            testing::internal::CaptureStderr();
            LADSPA_Handle h = d->instantiate(d, r.rate);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), (r.error != nullptr) ? r.error : "");
            EXPECT_EQ(h == nullptr, r.error != nullptr);
            if (h != nullptr)
                d->cleanup(h);
        }
    }

    TEST_F(LADSPALibrary, DescriptorsThatMatchNoVariant)
    {
        const LADSPA_Descriptor *mono = entry(0);
        ASSERT_NE(mono, nullptr);

        // A label of another variant, an ID of another variant, a label
        // with a trailing character.
        const std::string stereo_label = entry(1)->Label;
        const std::string longer = std::string(mono->Label) + "x";
        struct { unsigned long id; const char *label; } cases[] =
        {
            { mono->UniqueID,       stereo_label.c_str() },
            { entry(1)->UniqueID,   mono->Label },
            { mono->UniqueID,       longer.c_str() },
        };
        for (const auto &c : cases)
        {
            LADSPA_Descriptor copy = *mono;
            copy.UniqueID   = c.id;
            copy.Label      = c.label;
            testing::internal::CaptureStderr();
            EXPECT_EQ(copy.instantiate(&copy, 48000), nullptr) << c.id << " " << c.label;
            EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("[ERR] ", 0), 0U);
        }
    }

    // Every variant, its audio and output ports connected and its control
    // inputs left at their defaults (a flat curve): the input comes out
    // unchanged, every output port is written, the latency is 0.
    TEST_F(LADSPALibrary, RunsEveryVariantAtUnityGain)
    {
        constexpr unsigned long BLOCK   = 480;
        constexpr int           CYCLES  = 4;
        for (unsigned long v = 0; v < 8; ++v)
        {
            const LADSPA_Descriptor *d = entry(v);
            ASSERT_NE(d, nullptr);
            SCOPED_TRACE(d->Label);

            LADSPA_Handle h = d->instantiate(d, 48000);
            ASSERT_NE(h, nullptr);

            std::vector<std::vector<LADSPA_Data>> bufs(d->PortCount);
            std::vector<unsigned long> ins, outs;
            for (unsigned long p = 0; p < d->PortCount; ++p)
            {
                const LADSPA_PortDescriptor pd = d->PortDescriptors[p];
                if (LADSPA_IS_PORT_CONTROL(pd) && LADSPA_IS_PORT_INPUT(pd))
                    continue;
                bufs[p].assign(LADSPA_IS_PORT_AUDIO(pd) ? BLOCK : 1, -1.0f);
                if (LADSPA_IS_PORT_AUDIO(pd))
                    (LADSPA_IS_PORT_INPUT(pd) ? ins : outs).push_back(p);
                d->connect_port(h, p, bufs[p].data());
            }
            // Left, right and sidechain inputs carry different sines.
            for (size_t k = 0; k < ins.size(); ++k)
                for (unsigned long i = 0; i < BLOCK; ++i)
                    bufs[ins[k]][i] = 0.01f * float(k + 1) * sinf(2.0f * float(M_PI) * 1000.0f * float(i) / 48000.0f);

            d->activate(h);
            for (int c = 0; c < CYCLES; ++c)
                d->run(h, BLOCK);
            d->deactivate(h);

            for (size_t k = 0; k < outs.size(); ++k)
            {
                for (unsigned long i = 0; i < BLOCK; ++i)
                    ASSERT_NEAR(bufs[outs[k]][i], bufs[ins[k]][i], 1e-5f) << d->PortNames[outs[k]] << " at " << i;
            }

            EXPECT_EQ(bufs[d->PortCount - 1][0], 0.0f) << "latency";
            for (unsigned long p = 0; p < d->PortCount; ++p)
            {
                const LADSPA_PortDescriptor pd = d->PortDescriptors[p];
                if (LADSPA_IS_PORT_CONTROL(pd) && LADSPA_IS_PORT_OUTPUT(pd))
                {
                    EXPECT_GE(bufs[p][0], 0.0f) << d->PortNames[p] << " was never written";
                }
            }
            d->cleanup(h);
        }
    }
}
