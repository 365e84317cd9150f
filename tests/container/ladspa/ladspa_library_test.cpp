// The built LADSPA library as a host sees it: loaded with dlopen, read only
// through ladspa_descriptor and the descriptors' callbacks.

#include <dlfcn.h>
#include <ladspa.h>
#include <math.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dyna_processor_model.h"

namespace
{
    using urx::test::DynaModel;
    using urx::test::dyna_model_channel_t;

    const char LABEL_PREFIX[] = "http://urx-plugins.org/plugins/ladspa/";

    // Loads the library once for the whole suite and shares the handle and the entry point through
    // static members. Descriptors belong to the library, so pointers obtained from entry() are
    // good only until TearDownTestSuite unloads it.
    class LADSPALibrary: public ::testing::Test
    {
        protected:
            static void                        *lib;
            static LADSPA_Descriptor_Function   entry;

            static void SetUpTestSuite()
            {
                // RTLD_NOW resolves every function at load time, so an undefined symbol fails here
                // and not in the middle of a run. RTLD_LOCAL keeps the library's symbols from
                // serving later lookups by other objects.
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

            // A variant at 48 kHz, run in blocks of 1024 frames over inputs
            // of one array per audio input; controls by name (the host's
            // text without its unit), the others left unconnected at their
            // defaults. The outputs, one array per audio output.
            static std::vector<std::vector<float>> run_variant(unsigned long v,
                const std::vector<std::pair<std::string, float>> &controls,
                const std::vector<std::vector<float>> &in)
            {
                const LADSPA_Descriptor *d = entry(v);
                // The function returns a value, which rules out the ASSERT macros: each check is
                // an EXPECT followed by an explicit return. An empty result then tells the caller
                // that nothing ran.
                EXPECT_NE(d, nullptr);
                if (d == nullptr)
                    return {};
                LADSPA_Handle h = d->instantiate(d, 48000);
                EXPECT_NE(h, nullptr);
                if (h == nullptr)
                    return {};

                const size_t frames = in[0].size();
                std::vector<std::vector<float>> out;
                // One slot per port, sized before any address is taken: the plug-in keeps pointers
                // into both vectors until cleanup, so they must not grow. Unused slots cost
                // nothing.
                std::vector<LADSPA_Data> values(d->PortCount, 0.0f), scratch(d->PortCount, 0.0f);
                std::vector<unsigned long> ins, outs;
                // Audio ports are only sorted by direction here, since their addresses change with
                // every block. Control outputs get a scratch slot, because the plug-in may write
                // to them while it runs.
                for (unsigned long p = 0; p < d->PortCount; ++p)
                {
                    const LADSPA_PortDescriptor pd = d->PortDescriptors[p];
                    if (LADSPA_IS_PORT_AUDIO(pd))
                        (LADSPA_IS_PORT_INPUT(pd) ? ins : outs).push_back(p);
                    else if (LADSPA_IS_PORT_OUTPUT(pd))
                        d->connect_port(h, p, &scratch[p]);
                }
                // A control listed twice shares one slot, so the later value wins.
                for (const auto &c: controls)
                {
                    unsigned long p = 0;
                    for (; p < d->PortCount; ++p)
                    {
                        const std::string name = d->PortNames[p];
                        // Accepts the bare name or the name followed by a unit: "Dry gain" finds
                        // "Dry gain (G)". The " (" keeps a name from matching a longer one, so
                        // "Threshold 0" does not take "Threshold 0 Left (G)". rfind with position
                        // 0 tests the prefix only.
                        if ((name == c.first) || (name.rfind(c.first + " (", 0) == 0))
                            break;
                    }
                    EXPECT_LT(p, d->PortCount) << c.first;
                    // An unknown name fails the test but the run goes on with the remaining
                    // controls.
                    if (p == d->PortCount)
                        continue;
                    values[p] = c.second;
                    d->connect_port(h, p, &values[p]);
                }
                EXPECT_EQ(ins.size(), in.size());
                out.assign(outs.size(), std::vector<float>(frames));

                d->activate(h);
                constexpr size_t BLOCK = 1024;
                // The last block may be short: 24000 frames make 23 blocks of 1024 and one of 448.
                for (size_t done = 0; done < frames; done += BLOCK)
                {
                    const size_t n = std::min(BLOCK, frames - done);
                    // Ports are connected again before each run so that they point at the current
                    // part of the arrays. connect_port takes a non-const pointer for inputs too,
                    // hence the cast. The second bound guards against a caller that passed fewer
                    // arrays than the variant has inputs.
                    for (size_t k = 0; (k < ins.size()) && (k < in.size()); ++k)
                        d->connect_port(h, ins[k], const_cast<LADSPA_Data *>(&in[k][done]));
                    for (size_t k = 0; k < outs.size(); ++k)
                        d->connect_port(h, outs[k], &out[k][done]);
                    d->run(h, n);
                }
                d->deactivate(h);
                d->cleanup(h);
                return out;
            }

            // Index of the port with that name; PortCount when there is none.
            static unsigned long port(const LADSPA_Descriptor *d, const char *name)
            {
                // Compares the whole host name, unit included, unlike the lookup in run_variant.
                // Callers compare the result with PortCount before they use it as an index.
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
        // The position in this list is the index passed to entry(), and port_counts below runs
        // parallel to it. Other tests rely on the same order: 0 is mono, 2 the left/right variant,
        // 4 the mono one with an external sidechain.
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
            // IDs are consecutive from the first variant: index 7 must carry 4868985. Hosts store
            // these numbers in sessions, so a changed order would load another variant.
            EXPECT_EQ(d->UniqueID, 4868978UL + i);
            EXPECT_EQ(std::string(d->Label), std::string(LABEL_PREFIX) + uids[i]);
            EXPECT_STREQ(d->Maker, "URX LADSPA");
            EXPECT_EQ(d->Properties, LADSPA_PROPERTY_HARD_RT_CAPABLE);
            EXPECT_EQ(d->PortCount, port_counts[i]);
            // LADSPA lets a plug-in leave out the adding variant of run; both pointers must then
            // be null together.
            EXPECT_EQ(d->run_adding, nullptr);
            EXPECT_EQ(d->set_run_adding_gain, nullptr);
            EXPECT_EQ(entry(i), d) << "the table is built once";
        }
        // A LADSPA host counts upwards until it gets null, so the index after the last variant
        // ends the listing. The largest index checks that the bound holds for values far outside
        // the table as well.
        EXPECT_EQ(entry(8), nullptr);
        EXPECT_EQ(entry(~0UL), nullptr);
        EXPECT_STREQ(entry(0)->Name, "Dynamic Processor Mono - Dynamikprozessor Mono");
    }

    // Checks how port metadata is translated into LADSPA hints. The hint word combines bits from
    // ladspa.h: 0x001 and 0x002 for the lower and upper bound, 0x004 toggled, 0x010 logarithmic,
    // 0x020 integer, and the default in the mask 0x3C0. So 0x0D3 is bounded on both sides,
    // logarithmic, with the default in the middle (0x0C0), while 0x205 is a toggle with default 0
    // (0x200).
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
        // Fatal on purpose: the fixed index 71 below is valid only with this count.
        ASSERT_EQ(d->PortCount, 72UL);

        for (const hint_t &h : hints)
        {
            SCOPED_TRACE(h.name);
            const unsigned long i = port(d, h.name);
            // A missing port gives PortCount, one past the end of the hint array, so the test must
            // stop before indexing with it.
            ASSERT_LT(i, d->PortCount);
            EXPECT_EQ(int(d->PortRangeHints[i].HintDescriptor), h.hint);
            EXPECT_FLOAT_EQ(d->PortRangeHints[i].LowerBound, h.lower);
            EXPECT_FLOAT_EQ(d->PortRangeHints[i].UpperBound, h.upper);
        }

        // The latency output comes last: index 71 of 72 ports. The run test below relies on that
        // position in every variant.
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
        // Same hint bits as in the plain mono variant; only the upper bound grows from 1 to 2,
        // which gives the integers 0, 1 and 2.
        EXPECT_EQ(int(sc->PortRangeHints[sct].HintDescriptor), 0x063);
        EXPECT_FLOAT_EQ(sc->PortRangeHints[sct].UpperBound, 2.0f);
    }

    // Tries the accepted range at both ends and one step outside each: 1 and 192000 must give an
    // instance, 0 and 192001 a null handle and a message.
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
            // Capturing has to start before instantiate, which writes the message. Each capture is
            // ended by its GetCapturedStderr before the next row starts one.
            testing::internal::CaptureStderr();
            LADSPA_Handle h = d->instantiate(d, r.rate);
            // The text is compared as a whole, newline included; for an accepted rate stderr must
            // stay empty.
            EXPECT_EQ(testing::internal::GetCapturedStderr(), (r.error != nullptr) ? r.error : "");
            EXPECT_EQ(h == nullptr, r.error != nullptr);
            if (h != nullptr)
                d->cleanup(h);
        }
    }

    // An instance is made only when ID and label belong to the same variant. Each case takes the
    // mono descriptor and breaks that pairing in one way.
    TEST_F(LADSPALibrary, DescriptorsThatMatchNoVariant)
    {
        const LADSPA_Descriptor *mono = entry(0);
        ASSERT_NE(mono, nullptr);

        // A label of another variant, an ID of another variant, a label
        // with a trailing character.
        const std::string stereo_label = entry(1)->Label;
        // A named string, like stereo_label: the table below stores only c_str() pointers, which
        // must outlive the loop.
        const std::string longer = std::string(mono->Label) + "x";
        struct { unsigned long id; const char *label; } cases[] =
        {
            { mono->UniqueID,       stereo_label.c_str() },
            { entry(1)->UniqueID,   mono->Label },
            { mono->UniqueID,       longer.c_str() },
        };
        for (const auto &c : cases)
        {
            // A shallow copy: the callbacks and port tables are still the library's, only the two
            // identifying fields differ. The library's own descriptor stays untouched for the
            // other tests.
            LADSPA_Descriptor copy = *mono;
            copy.UniqueID   = c.id;
            copy.Label      = c.label;
            testing::internal::CaptureStderr();
            EXPECT_EQ(copy.instantiate(&copy, 48000), nullptr) << c.id << " " << c.label;
            // Only the prefix is required, so the wording after it is free to change.
            EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("[ERR] ", 0), 0U);
        }
    }

    // Every variant, its audio and output ports connected and its control
    // inputs left at their defaults (a flat curve): the input comes out
    // unchanged, every output port is written, the latency is 0.
    TEST_F(LADSPALibrary, RunsEveryVariantAtUnityGain)
    {
        // 480 frames at 48 kHz hold exactly ten periods of the 1 kHz test sine. Running the same
        // input buffer again therefore continues the wave without a jump at the block border.
        constexpr unsigned long BLOCK   = 480;
        constexpr int           CYCLES  = 4;
        for (unsigned long v = 0; v < 8; ++v)
        {
            const LADSPA_Descriptor *d = entry(v);
            ASSERT_NE(d, nullptr);
            SCOPED_TRACE(d->Label);

            LADSPA_Handle h = d->instantiate(d, 48000);
            ASSERT_NE(h, nullptr);

            // Each port has its own buffer, assigned once before its address is handed over, so
            // the pointers stay valid for all cycles. Inputs and outputs do not share memory,
            // which leaves the input intact for the comparison afterwards.
            std::vector<std::vector<LADSPA_Data>> bufs(d->PortCount);
            std::vector<unsigned long> ins, outs;
            for (unsigned long p = 0; p < d->PortCount; ++p)
            {
                const LADSPA_PortDescriptor pd = d->PortDescriptors[p];
                // Skipped ports stay unconnected, and that is what makes the library use their
                // defaults.
                if (LADSPA_IS_PORT_CONTROL(pd) && LADSPA_IS_PORT_INPUT(pd))
                    continue;
                // Filled with -1 as a marker: latency and meters are expected at 0 or above, so a
                // value still negative after the run shows a port that was not written.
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

            // Outputs pair with the first inputs in port order; a variant with an external
            // sidechain has more inputs than outputs. The inputs differ in amplitude by steps of
            // 0.01, so a swapped channel or a sidechain leaking into the output would far exceed
            // the 1e-5 tolerance. Only the last cycle is compared, since every run overwrites the
            // outputs.
            for (size_t k = 0; k < outs.size(); ++k)
            {
                for (unsigned long i = 0; i < BLOCK; ++i)
                    ASSERT_NEAR(bufs[outs[k]][i], bufs[ins[k]][i], 1e-5f) << d->PortNames[outs[k]] << " at " << i;
            }

            // Exactly zero, so it also proves a write over the -1 marker.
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

    TEST_F(LADSPALibrary, EveryControlActsAsTheCurveAndTheEnvelopePredict)
    {
        // A 1 kHz square wave whose level steps through the threshold of
        // a 4:1 dot at -20 dB (hard knee); the right channel of the pair
        // variant moves differently. Each row moves controls from their
        // defaults; the output must follow the model of the same settings
        // and differ clearly from the output without the move.
        const size_t frames = 24000;
        std::vector<std::vector<float>> in(2, std::vector<float>(frames));
        // The left wave has 48 samples per period (1 kHz), the right one 60 (800 Hz) at 0.7 of the
        // amplitude. The levels 0.05 and 0.03 lie below the threshold 0.1, 0.6 and 0.3 above it,
        // so both attack and release are exercised. From frame 9000 the right channel holds 0.14
        // and no longer follows the left one.
        for (size_t i = 0; i < frames; ++i)
        {
            const float a = (i < 4800) ? 0.05f : (i < 12000) ? 0.6f : (i < 21600) ? 0.03f : 0.3f;
            in[0][i] = (((i % 48) < 24) ? 1.0f : -1.0f) * a;
            in[1][i] = (((i % 60) < 30) ? 0.7f : -0.7f) * ((i < 9000) ? a : 0.2f);
        }

        using control_t = std::pair<std::string, float>;
        // Describes one move twice: as host controls for the library and as a function that makes
        // the same change in the model. Both sides must be edited together, or the comparison
        // fails although the library is right.
        struct row_t
        {
            const char                 *what;
            bool                        pair;       // the left/right variant
            std::vector<control_t>      controls;   // without the channel suffix
            std::vector<control_t>      left;       // the left channel only
            // The lambdas capture nothing, which is what lets them convert to a plain function
            // pointer. It is called once per channel, with left true for channel 0; in the mono
            // variant that is the only channel.
            void                      (*model)(dyna_model_channel_t &c, bool left);
        };
        // Model fields a row does not set keep the defaults of dyna_model_channel_t. These must
        // equal the library's defaults for the controls left unconnected, together with the base
        // settings below.
        const std::vector<row_t> rows =
        {
            { "default attack time", false, { { "Attack time default", 5.0f } }, {},
              [](dyna_model_channel_t &c, bool) { c.attack = 5.0; } },
            { "default release time", false, { { "Release time default", 30.0f } }, {},
              [](dyna_model_channel_t &c, bool) { c.release = 30.0; } },
            { "attack zone", false, { { "Attack enable 0", 1 }, { "Attack level 0", 0.2f }, { "Attack time 0", 2.0f } }, {},
              [](dyna_model_channel_t &c, bool) { c.attack_zone = true; c.attack_level = 0.2; c.attack_time = 2.0; } },
            { "release zone", false, { { "Release enable 0", 1 }, { "Relative level 0", 0.2f }, { "Release time 0", 10.0f } }, {},
              [](dyna_model_channel_t &c, bool) { c.release_zone = true; c.release_level = 0.2; c.release_time = 10.0; } },
            { "reactivity", false, { { "Sidechain reactivity", 40.0f } }, {},
              [](dyna_model_channel_t &c, bool) { c.reactivity = 40.0; } },
            { "sidechain preamp", false, { { "Sidechain preamp", 2.0f } }, {},
              [](dyna_model_channel_t &c, bool) { c.preamp = 2.0; } },
            { "peak sidechain", false, { { "Sidechain mode", 0.0f } }, {},
              [](dyna_model_channel_t &c, bool) { c.rms = false; } },
            { "dry gain", false, { { "Dry gain", 0.5f } }, {},
              [](dyna_model_channel_t &c, bool) { c.dry = 0.5; } },
            { "wet gain", false, { { "Wet gain", 0.5f } }, {},
              [](dyna_model_channel_t &c, bool) { c.wet = 0.5; } },
            { "makeup", false, { { "Overall makeup gain", 2.0f } }, {},
              [](dyna_model_channel_t &c, bool) { c.makeup = 2.0; } },
            { "mixed feed-back topology", true, {}, { { "Sidechain type", 1.0f }, { "Low-level ratio", 2.0f } },
              [](dyna_model_channel_t &c, bool left) { if (left) { c.feed_back = true; c.low_ratio = 2.0; } } },
        };

        // The dot every row starts from.
        const std::vector<control_t> base = { { "Threshold 0", 0.1f }, { "Gain 0", 0.1f }, { "Knee 0", 1.0f },
                                              { "High-level ratio", 4.0f } };
        // Makes the names of one channel: with " Left", "Threshold 0" becomes "Threshold 0 Left",
        // to which run_variant allows a unit. The mono variant uses an empty suffix and keeps the
        // names as they are.
        const auto named = [](const std::vector<control_t> &list, const char *suffix)
        {
            std::vector<control_t> v;
            for (const control_t &c: list)
                v.push_back({ c.first + suffix, c.second });
            return v;
        };

        for (const row_t &r: rows)
        {
            SCOPED_TRACE(r.what);
            const unsigned long variant = (r.pair) ? 2 : 0;
            const std::vector<const char *> suffixes = (r.pair) ? std::vector<const char *>{ " Left", " Right" } :
                                                                  std::vector<const char *>{ "" };
            // Two control lists for two runs: before holds the base settings alone, after the base
            // settings and the move. A row for the pair has 8 base entries, four per channel; the
            // feed-back row adds two for the left, 10 in all.
            std::vector<control_t> before, after;
            for (const char *sfx: suffixes)
            {
                for (const control_t &c: named(base, sfx))
                    before.push_back(c);
                for (const control_t &c: named(r.controls, sfx))
                    after.push_back(c);
            }
            for (const control_t &c: named(r.left, suffixes[0]))
                after.push_back(c);
            // The base goes in front because run_variant lets the later entry win: a row that
            // moved a base control would override it.
            after.insert(after.begin(), before.begin(), before.end());

            // Takes one array for mono and two for the pair, to match the variant's audio inputs.
            std::vector<std::vector<float>> input(in.begin(), in.begin() + suffixes.size());
            const std::vector<std::vector<float>> unmoved = run_variant(variant, before, input);
            const std::vector<std::vector<float>> moved   = run_variant(variant, after, input);
            // run_variant returns an empty result on failure; stopping here keeps the loops below
            // from indexing into it.
            ASSERT_EQ(moved.size(), suffixes.size());

            std::vector<dyna_model_channel_t> model(suffixes.size());
            for (size_t c = 0; c < model.size(); ++c)
                r.model(model[c], c == 0);
            // With the base settings, a steady level of 0.05 passes unchanged: 0.1 * (0.05 / 0.1)
            // = 0.05. A steady 0.6 comes out near 0.157: 0.1 * (0.6 / 0.1)^(1/4). The envelope
            // moves between such values after each step of the input.
            const std::vector<std::vector<double>> expected = DynaModel(48000.0).run(model, input);

            for (size_t c = 0; c < moved.size(); ++c)
            {
                // Both are the largest distance over all samples, not an average, so a short
                // deviation at a level step counts in full.
                double error = 0.0, change = 0.0;
                for (size_t i = 0; i < frames; ++i)
                {
                    error   = std::max(error, fabs(double(moved[c][i]) - expected[c][i]));
                    change  = std::max(change, fabs(double(moved[c][i]) - double(unmoved[c][i])));
                }
                EXPECT_LT(error, 2e-4) << "channel " << c << ": largest distance to the model";
                // A move of the left channel alone leaves the right one as it was.
                if ((c > 0) && (r.controls.empty()))
                {
                    // Exact equality is possible because the right channel stays feed-forward: its
                    // sidechain hears the two inputs, not the processed left signal, so both runs
                    // compute the same values for it.
                    EXPECT_EQ(change, 0.0) << "channel " << c;
                }
                else
                {
                    // The limit is 0.01, fifty times the tolerance to the model. Without it, a
                    // control that does nothing could pass if its effect were small enough to fit
                    // within that tolerance.
                    EXPECT_GT(change, 50 * 2e-4) << "channel " << c << ": the move changed nothing";
                }
            }
        }
    }
}
