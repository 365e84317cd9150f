// Every variant through its built loader library and our test host, as a
// VST host drives it: identification, parameters through normalisation,
// bank chunks, and processing compared sample for sample with the LADSPA
// library for the same controls and signal.

#include <dlfcn.h>
#include <ladspa.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <container/vst/vst_chunk.h>
#include <container/vst/vst_chunk_codec.h>
#include <metadata/port_list.h>
#include <metadata/units.h>
#include <metadata/uri.h>
#include <plugins/plugin_factory.h>
#include <vst_test_host.h>

namespace urx
{
    namespace test
    {
        namespace
        {
            constexpr float     SAMPLE_RATE = 48000.0f;
            constexpr size_t    BLOCK       = 512;
            // Six blocks are 3072 frames. signal() changes its level every 700 frames, so the run
            // covers two loud passages (700 to 1399 and 2100 to 2799) with quiet ones around them.
            constexpr size_t    BLOCKS      = 6;

            // HOME points at a folder whose ".vst" is the build tree's VST
            // folder, so the loaders find the core library there.
            class LoaderEnvironment: public ::testing::Environment
            {
                private:
                    std::string home;

                public:
                    void SetUp() override
                    {
                        // mkdtemp writes the final name into this array, which is why home is
                        // copied from it afterwards.
                        char tmpl[] = "/tmp/urx-vst-home-XXXXXX";
                        ASSERT_NE(mkdtemp(tmpl), nullptr);
                        home = tmpl;
                        ASSERT_EQ(symlink(vst_build_dir(), (home + "/.vst").c_str()), 0);
                        // Done in the environment's SetUp, which GoogleTest runs before the first
                        // test, so HOME is right before a loader library looks for the core. The
                        // last argument replaces a HOME that is already set.
                        setenv("HOME", home.c_str(), 1);
                    }

                    void TearDown() override
                    {
                        // The link goes first, as rmdir removes nothing but empty folders. unlink
                        // takes away the link itself and leaves the build folder it leads to.
                        unlink((home + "/.vst").c_str());
                        rmdir(home.c_str());
                    }
            };

            // The variable exists for its initialiser, which registers the environment before main
            // starts the tests. GoogleTest owns the object and deletes it.
            const ::testing::Environment *env = ::testing::AddGlobalTestEnvironment(new LoaderEnvironment);

            // The parameters of a variant: its control and meter inputs, in
            // port-list order.
            std::vector<const port_t *> parameters(const plugin_metadata_t *m)
            {
                // A port's position in this list is the index under which the tests address it as
                // a VST parameter, so filter and order must match the effect's own numbering. The
                // pointers lead into the metadata and own nothing.
                std::vector<const port_t *> list;
                for (const port_t *p = m->ports; p->id != nullptr; ++p)
                    if (((p->role == ROLE_CONTROL) || (p->role == ROLE_METER)) && (!(p->flags & FLAG_OUTPUT)))
                        list.push_back(p);
                return list;
            }

            size_t audio_ports(const plugin_metadata_t *m, bool output)
            {
                size_t n = 0;
                // The cast to bool reduces the masked flag to true or false, so the comparison
                // with output holds whichever bit FLAG_OUTPUT is.
                for (const port_t *p = m->ports; p->id != nullptr; ++p)
                    if ((p->role == ROLE_AUDIO) && (bool(p->flags & FLAG_OUTPUT) == output))
                        ++n;
                return n;
            }

            // A host value that a user could set, near the current one x0
            // (the default): whole indices for discrete ports, a step of up
            // to a tenth of the range for the others; bypass stays off so
            // that processing shows.
            float host_value(const port_t *p, float x0, std::mt19937 &rng, bool discrete = true)
            {
                // Tested before the unit, as the switch could otherwise be drawn as 1. It takes no
                // number from rng.
                if (strcmp(p->id, "bypass") == 0)
                    return 0.0f;
                if ((!discrete) && ((p->unit == UNIT_BOOL) || (p->unit == UNIT_ENUM)))
                    return x0;
                if (p->unit == UNIT_BOOL)
                    return float(rng() % 2);
                // An index and not a fraction of the range: a list of three items gives 0, 1 or 2.
                if (p->unit == UNIT_ENUM)
                    return float(rng() % list_size(p->items));
                const float x = x0 + std::uniform_real_distribution<float>(-0.1f, 0.1f)(rng);
                // Keeps the step inside the normalised range: from 0.95, a step of 0.08 gives
                // 1.03, which becomes 1.
                return (x < 0.0f) ? 0.0f : (x > 1.0f) ? 1.0f : x;
            }

            // Every parameter moved by host_value; switches and enumerations
            // only with discrete.
            std::vector<float> move_parameters(VSTTestHost &h, const std::vector<const port_t *> &params, unsigned seed,
                                               bool discrete = true)
            {
                // A fixed seed repeats the same moves in each run, so a failure can be reproduced.
                // The callers add the variant's index to it to give each variant its own values.
                std::mt19937 rng(seed);
                std::vector<float> set;
                for (size_t i = 0; i < params.size(); ++i)
                {
                    // The step starts from the value the effect reports now, so called on a fresh
                    // instance it stays near the defaults.
                    const float x = host_value(params[i], h.get_parameter(int32_t(i)), rng, discrete);
                    h.set_parameter(int32_t(i), x);
                    set.push_back(x);
                }
                return set;
            }

            // The plain values of a chunk, by identifier.
            std::map<std::string, float> chunk_values(const std::vector<uint8_t> &c)
            {
                std::map<std::string, float> values;
                EXPECT_GE(c.size(), VST_CHUNK_HEADER_SIZE);
                const uint32_t count = vst_read_be32(&c[VST_CHUNK_OFF_ENTRIES]);
                size_t pos = VST_CHUNK_HEADER_SIZE;
                for (uint32_t i = 0; i < count; ++i)
                {
                    // An entry is one length byte, the identifier without a terminator and a
                    // big-endian float of four bytes: "bypass" takes 1 + 6 + 4 = 11 bytes. at()
                    // throws for a position past the end, which GoogleTest reports as a failure of
                    // the test.
                    const size_t len = c.at(pos);
                    std::string id(reinterpret_cast<const char *>(&c.at(pos + 1)), len);
                    // Should an identifier occur twice, the later value replaces the earlier one.
                    values[id] = vst_read_be_float(&c.at(pos + 1 + len));
                    pos += 1 + len + 4;
                }
                // The entries must fill the chunk exactly, with no bytes left over after the last.
                EXPECT_EQ(pos, c.size());
                return values;
            }

            // A test signal: a tone whose level steps up and down, and on
            // the sidechain an independent one.
            float signal(size_t channel, size_t i)
            {
                // The integer division makes steps of 700 frames: frame 699 gives 0 and the level
                // 0.05, frame 700 gives 1 and the level 0.8, about 24 dB more. The result depends
                // on nothing but channel and frame, so two instances can be fed the same signal.
                const float level = ((i / 700) % 2) ? 0.8f : 0.05f;
                return level * sinf(float(i) * (0.013f + 0.007f * float(channel)));
            }
        }

        class VSTLoaders: public ::testing::TestWithParam<size_t>
        {
            protected:
                // Points into the factory table; the fixture does not own it.
                const plugin_metadata_t    *meta;
                VSTTestHost                 host;

                void SetUp() override
                {
                    meta = plugin_factories[GetParam()].metadata;
                    // When this fails GoogleTest skips the test's body, so the tests may use
                    // host.effect() without checking it. The host is not started here: each test
                    // does that itself.
                    ASSERT_TRUE(host.load(vst_loader_path(meta->lv2_uid).c_str()));
                }

                // For the tests that need a second, independent instance of the same variant
                // beside the fixture's host.
                static bool load(VSTTestHost &h, const plugin_metadata_t *m)
                {
                    return h.load(vst_loader_path(m->lv2_uid).c_str());
                }
        };

        TEST_P(VSTLoaders, IdentifyThemselvesAsTheirVariant)
        {
            AEffect *e = host.effect();
            const char *uid = meta->vst_uid;
            EXPECT_EQ(e->magic, vst_fourcc('V', 's', 't', 'P'));
            // The identifier packs the four characters of vst_uid in their order, so changing that
            // text changes the effect's identity for a host.
            EXPECT_EQ(e->uniqueID, vst_fourcc(uid[0], uid[1], uid[2], uid[3]));
            EXPECT_EQ(e->version, 1000);
            EXPECT_EQ(e->numPrograms, 0);
            EXPECT_EQ(e->numInputs, int32_t(audio_ports(meta, false)));
            EXPECT_EQ(e->numOutputs, int32_t(audio_ports(meta, true)));
            EXPECT_EQ(e->numParams, int32_t(parameters(meta).size()));
            // Compared as a whole: a flag too many fails as well as a missing one.
            EXPECT_EQ(e->flags, VST_FLAG_CAN_REPLACE | VST_FLAG_HAS_EDITOR | VST_FLAG_PROGRAM_CHUNKS);
            EXPECT_EQ(e->processDoubleReplacing, nullptr);
            // Loading asks the host for its version exactly once.
            EXPECT_EQ(host.versions_asked(), 1u);

            host.start(SAMPLE_RATE, BLOCK);
            EXPECT_EQ(host.dispatch(22), vst_fourcc('N', 'v', 'E', 'f'));
            EXPECT_EQ(host.dispatch(58), 2400);
            EXPECT_EQ(host.dispatch(49), 1000);
            EXPECT_EQ(host.dispatch(35), 4);        // dynamics
            EXPECT_EQ(host.dispatch(51, 0, 0, const_cast<char *>("sendVstEvents")), 0);

            // Starts as true so that a text() call which never reported on its buffer would fail
            // the check.
            bool overrun = true;
            // The buffer of 32 includes the terminator, so at most 31 characters of the
            // description arrive.
            EXPECT_EQ(host.text(45, 0, 32, &overrun), std::string(meta->description).substr(0, 31));
            EXPECT_FALSE(overrun);
            EXPECT_EQ(host.text(47, 0, 64, &overrun), "URX VST");
            EXPECT_FALSE(overrun);
            EXPECT_EQ(host.text(48, 0, 64, &overrun), std::string("URX ") + meta->name + " [VST]");
            EXPECT_FALSE(overrun);
        }

        TEST_P(VSTLoaders, ParametersRoundTripThroughNormalisation)
        {
            const std::vector<const port_t *> params = parameters(meta);
            host.start(SAMPLE_RATE, BLOCK);
            std::mt19937 rng(7 + unsigned(GetParam()));

            std::vector<float> set;
            for (size_t i = 0; i < params.size(); ++i)
            {
                bool overrun = true;
                // Room for 8 characters and the terminator: a longer port identifier is cut to its
                // first 8.
                std::string name = host.text(8, int32_t(i), 9, &overrun);
                EXPECT_EQ(name, std::string(params[i]->id).substr(0, 8));
                EXPECT_FALSE(overrun);
                // For this text and the next, the check is that they stay within the 9 bytes; what
                // they say is not compared.
                host.text(6, int32_t(i), 9, &overrun);
                EXPECT_FALSE(overrun) << params[i]->id;
                host.text(7, int32_t(i), 9, &overrun);
                EXPECT_FALSE(overrun) << params[i]->id;
                EXPECT_EQ(host.dispatch(26, int32_t(i)), 1);

                const float x = host_value(params[i], host.get_parameter(int32_t(i)), rng);
                host.set_parameter(int32_t(i), x);
                // Exact equality: within one instance the host must read back the very value it
                // set, with no rounding from a conversion to the plain value and back.
                EXPECT_EQ(host.get_parameter(int32_t(i)), x) << params[i]->id;
                set.push_back(x);
            }
            // The index one past the last parameter must be refused. The result starts as 1, so
            // the 0 has to come from the call.
            intptr_t result = 1;
            host.text(8, int32_t(params.size()), 9, nullptr, &result);
            EXPECT_EQ(result, 0);

            // The plain values the chunk holds give the host's values back
            // in a fresh instance.
            const std::map<std::string, float> plain = chunk_values(host.get_chunk());
            // A new instance begins with its own defaults, so values that match can only have come
            // through the chunk.
            VSTTestHost other;
            ASSERT_TRUE(load(other, meta));
            other.start(SAMPLE_RATE, BLOCK);
            ASSERT_EQ(other.set_chunk(host.get_chunk()), 1);
            for (size_t i = 0; i < params.size(); ++i)
            {
                // Here a tolerance is needed: the value was converted to the plain value for the
                // chunk and back again, and each conversion may round. The plain values on the
                // next line are carried over unchanged and must be equal.
                EXPECT_NEAR(other.get_parameter(int32_t(i)), set[i], 1e-6f) << params[i]->id;
                EXPECT_EQ(plain.at(params[i]->id), chunk_values(other.get_chunk()).at(params[i]->id));
            }
            // Restoring tells the host about every value.
            EXPECT_EQ(other.automation().size(), params.size());
        }

        TEST_P(VSTLoaders, ChunkRestoreGivesBackEveryValueBitForBit)
        {
            const std::vector<const port_t *> params = parameters(meta);
            host.start(SAMPLE_RATE, BLOCK);
            move_parameters(host, params, 11 + unsigned(GetParam()));

            const std::vector<uint8_t> saved = host.get_chunk();
            // Stops the test before the header fields below are read from a chunk that is too
            // short.
            ASSERT_GE(saved.size(), VST_CHUNK_HEADER_SIZE);
            EXPECT_EQ(memcmp(saved.data(), "CcnK", 4), 0);
            EXPECT_EQ(memcmp(&saved[8], "FBCh", 4), 0);
            // The size field does not count the first 8 bytes, which are the magic and the field
            // itself: a chunk of 200 bytes stores 192.
            EXPECT_EQ(vst_read_be32(&saved[4]), saved.size() - 8);
            EXPECT_EQ(vst_read_be32(&saved[VST_CHUNK_OFF_ENTRIES]), params.size());

            VSTTestHost other;
            ASSERT_TRUE(load(other, meta));
            other.start(SAMPLE_RATE, BLOCK);
            ASSERT_EQ(other.set_chunk(saved), 1);
            // Saving again right after the restore must give the same bytes, header and order of
            // entries included.
            EXPECT_EQ(other.get_chunk(), saved);
            for (size_t i = 0; i < params.size(); ++i)
            {
                float plain_a, plain_b;
                plain_a = chunk_values(saved).at(params[i]->id);
                plain_b = chunk_values(other.get_chunk()).at(params[i]->id);
                // Compares the bits, where == would take 0.0 and -0.0 for equal. The loop names
                // the parameter at fault, which the comparison of whole chunks above cannot do.
                EXPECT_EQ(memcmp(&plain_a, &plain_b, sizeof(float)), 0) << params[i]->id;
            }
        }

        // The LADSPA library's descriptor of a variant.
        class LADSPAReference
        {
            private:
                void                       *lib;
                // Lies in the library's memory, so it is valid only while lib is open.
                const LADSPA_Descriptor    *d;
                LADSPA_Handle               h;
                // One slot per LADSPA port, indexed by port number; the slots of audio ports stay
                // unused. The plugin keeps the addresses handed to connect_port, so the vector
                // must not be resized once connect() has run.
                std::vector<float>          controls;

            public:
                // A library, entry point or label that is not found leaves h null. ready() tells
                // the caller, who must ask before connect() or run().
                explicit LADSPAReference(const plugin_metadata_t *m): lib(nullptr), d(nullptr), h(nullptr)
                {
                    // RTLD_LOCAL keeps this library's symbols from being used to resolve those of
                    // libraries loaded later, such as another plugin library in the same process.
                    lib = dlopen(URX_LADSPA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
                    if (lib == nullptr)
                        return;
                    auto entry = reinterpret_cast<LADSPA_Descriptor_Function>(dlsym(lib, "ladspa_descriptor"));
                    const std::string label = std::string(URX_LADSPA_LABEL_PREFIX) + m->lv2_uid;
                    // LADSPA libraries list their plugins by index and return null after the last.
                    // Without an entry point the loop ends before the first call.
                    for (unsigned long i = 0; (entry != nullptr) && (entry(i) != nullptr); ++i)
                        if (label == entry(i)->Label)
                            d = entry(i);
                    if (d != nullptr)
                        h = d->instantiate(d, unsigned(SAMPLE_RATE));
                    controls.resize((d != nullptr) ? d->PortCount : 0, 0.0f);
                }

                ~LADSPAReference()
                {
                    if (h != nullptr)
                    {
                        // The instance is released before the library is closed, because d and the
                        // functions it points to belong to the library.
                        d->deactivate(h);
                        d->cleanup(h);
                    }
                    if (lib != nullptr)
                        dlclose(lib);
                }

                bool ready() const { return h != nullptr; }

                // The ports follow the port list without its meshes; each
                // control input takes its plain value, the outputs go to
                // scratch values, audio to the buffers in order.
                void connect(const plugin_metadata_t *m, const std::map<std::string, float> &values,
                             std::vector<std::vector<float>> &in, std::vector<std::vector<float>> &out)
                {
                    // Counts LADSPA ports, not entries of the port list. For an audio input, a
                    // control, a mesh and another control the numbers are 0, 1, none and 2, so a
                    // mesh must not advance it.
                    unsigned long index = 0;
                    size_t ai = 0, ao = 0;
                    for (const port_t *p = m->ports; p->id != nullptr; ++p)
                    {
                        if (p->role == ROLE_MESH)
                            continue;
                        if (p->role == ROLE_AUDIO)
                            d->connect_port(h, index, (p->flags & FLAG_OUTPUT) ? out[ao++].data() : in[ai++].data());
                        else
                        {
                            auto v = values.find(p->id);
                            // Ports that the chunk does not hold, such as output meters, get their
                            // start value; for an output it is merely overwritten.
                            controls[index] = (v != values.end()) ? v->second : p->start;
                            d->connect_port(h, index, &controls[index]);
                        }
                        ++index;
                    }
                    // After the loop index is one past the last listed port, which is where the
                    // library puts its additional latency output. It needs a place to write to
                    // like the others.
                    d->connect_port(h, index, &controls[index]);    // latency
                    // Comes after the last connection and before the first run().
                    d->activate(h);
                }

                // frames must not exceed the length of the buffers given to connect(), as LADSPA
                // receives addresses without sizes.
                void run(size_t frames) { d->run(h, frames); }
        };

        TEST_P(VSTLoaders, ProcessingEqualsTheLadspaLibrary)
        {
            const std::vector<const port_t *> params = parameters(meta);
            host.start(SAMPLE_RATE, BLOCK);
            // Switches and enumerations keep their defaults: some of their
            // combinations silence the output, which would prove nothing.
            move_parameters(host, params, 23 + unsigned(GetParam()), false);
            // The LADSPA side takes the plain values from the effect's own chunk, so both run with
            // identical controls and the test needs no conversion of its own.
            const std::map<std::string, float> values = chunk_values(host.get_chunk());

            LADSPAReference ref(meta);
            ASSERT_TRUE(ref.ready());
            const size_t ni = audio_ports(meta, false), no = audio_ports(meta, true);
            std::vector<std::vector<float>> vin(ni, std::vector<float>(BLOCK)), vout(no, std::vector<float>(BLOCK));
            std::vector<std::vector<float>> lin(ni, std::vector<float>(BLOCK)), lout(no, std::vector<float>(BLOCK));
            // From here on the plugin holds the addresses of lin and lout: their contents may
            // change, but the vectors must not be resized.
            ref.connect(meta, values, lin, lout);

            double energy = 0.0;
            for (size_t b = 0; b < BLOCKS; ++b)
            {
                for (size_t c = 0; c < ni; ++c)
                    for (size_t i = 0; i < BLOCK; ++i)
                        vin[c][i] = lin[c][i] = signal(c, b * BLOCK + i);
                host.process(vin, vout);
                ref.run(BLOCK);
                for (size_t c = 0; c < no; ++c)
                    for (size_t i = 0; i < BLOCK; ++i)
                    {
                        // Bit equality, and an ASSERT so that the first difference ends the test
                        // instead of thousands of messages following it.
                        ASSERT_EQ(memcmp(&vout[c][i], &lout[c][i], sizeof(float)), 0)
                            << "channel " << c << " frame " << b * BLOCK + i << ": " << vout[c][i] << " vs " << lout[c][i];
                        energy += double(vout[c][i]) * vout[c][i];
                    }
            }
            // Two silent outputs would be equal too, so the comparison counts only if some signal
            // came through.
            EXPECT_GT(energy, 0.0);
        }

        TEST_P(VSTLoaders, AccumulatingEntryAddsIntoTheOutputs)
        {
            // Processing leaves state behind in an instance, so the two entries run on two fresh
            // instances with the same defaults; one instance used twice would start its second run
            // from a different state.
            VSTTestHost other;
            ASSERT_TRUE(load(other, meta));
            host.start(SAMPLE_RATE, BLOCK);
            other.start(SAMPLE_RATE, BLOCK);

            // Longer than the adapter's own buffers, so it works in pieces.
            const size_t frames = 5000;
            const size_t ni = audio_ports(meta, false), no = audio_ports(meta, true);
            std::vector<std::vector<float>> in(ni, std::vector<float>(frames));
            for (size_t c = 0; c < ni; ++c)
                for (size_t i = 0; i < frames; ++i)
                    in[c][i] = signal(c, i);
            // The two fills differ to tell the entries apart. For a processed sample of 0.5 the
            // replacing entry must leave 0.5, with no trace of the 7, and the accumulating one
            // 0.25 + 0.5 = 0.75.
            std::vector<std::vector<float>> replaced(no, std::vector<float>(frames, 7.0f));
            std::vector<std::vector<float>> added(no, std::vector<float>(frames, 0.25f));

            // Copied before the first run, so the second gets the original signal even if the
            // input buffers are written to.
            std::vector<std::vector<float>> in_copy(in);
            host.process(in, replaced);
            other.process(in_copy, added, true);
            for (size_t c = 0; c < no; ++c)
                for (size_t i = 0; i < frames; ++i)
                    ASSERT_EQ(added[c][i], 0.25f + replaced[c][i]) << "channel " << c << " frame " << i;
        }

        // The range excludes its end, so the indices run from 0 to plugin_factories_count - 1 and
        // a new factory is tested without a change here.
        INSTANTIATE_TEST_SUITE_P(Variants, VSTLoaders, ::testing::Range(size_t(0), plugin_factories_count),
            [](const ::testing::TestParamInfo<size_t> &info)
            {
                // GoogleTest accepts only letters, digits and underscores in these names, and each
                // must be unique, so the identifiers of the variants have to keep to that.
                return std::string(plugin_factories[info.param].metadata->lv2_uid);
            });
    }
}
