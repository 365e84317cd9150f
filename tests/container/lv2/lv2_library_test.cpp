/*
 * Drives the plug-in library from the outside: a test takes a descriptor by index from the loaded
 * shared object and hands it to an LV2TestHost. Most tests go through Instance, whose constructor
 * instantiates, connects the ports and activates. A test then checks ok(), queues editor messages
 * with send(), calls run() and reads messages, buffers and draw requests from the host. The port
 * lists come from metadata looked up in this program by the descriptor's URI, not from the loaded
 * library, so both must know the same variants.
 */
#include <dlfcn.h>
#include <math.h>
#include <string.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <container/lv2/lv2_executor.h>
#include <container/lv2/lv2_variants.h>
#include <container/lv2/shared/lv2_port_sizes.h>
#include <core/task.h>

#include "lv2_counting_task.h"
#include "lv2_test_host.h"

// The built plug-in library, loaded as a host loads it, driven through its
// exported descriptor table by our own host.

namespace urx
{
    namespace test
    {
        namespace
        {
            // The position is the descriptor index: the first test compares descriptor(i) with
            // entry i. The entries also become the name suffixes of the parameterised tests, so
            // they must stay unique and hold only letters, digits and underscores.
            const char * const variant_uids[] =
            {
                "dyna_processor_mono", "dyna_processor_stereo", "dyna_processor_lr", "dyna_processor_ms",
                "sc_dyna_processor_mono", "sc_dyna_processor_stereo", "sc_dyna_processor_lr", "sc_dyna_processor_ms"
            };
            const char URI_PREFIX[] = "http://urx-plugins.org/plugins/lv2/";

            // The library, loaded once for all tests.
            LV2_Descriptor_Function library_entry()
            {
                // A function-local static is initialised once, even with several threads. RTLD_NOW
                // makes an unresolved symbol fail here and not in the middle of a test, and a
                // failed load stays null for every later call. The handle is not closed, so
                // descriptors stay valid from test to test.
                static void *lib = dlopen(URX_LV2_LIBRARY, RTLD_NOW | RTLD_LOCAL);
                if (lib == nullptr)
                    return nullptr;
                return reinterpret_cast<LV2_Descriptor_Function>(dlsym(lib, "lv2_descriptor"));
            }

            // Null stands for two cases: the library did not load, or the index is past the table.
            const LV2_Descriptor *descriptor(size_t i)
            {
                LV2_Descriptor_Function entry = library_entry();
                return (entry != nullptr) ? entry(uint32_t(i)) : nullptr;
            }

            const plugin_metadata_t *metadata_of(const char *uri)
            {
                const lv2_variant_t *v = lv2_find_variant(uri);
                return (v != nullptr) ? v->factory->metadata : nullptr;
            }

            // The list carries no length: it ends at the entry whose id is null, so ports itself
            // must not be null.
            size_t count_roles(const port_t *ports, int role)
            {
                size_t n = 0;
                for (const port_t *p = ports; p->id != nullptr; ++p)
                    if (p->role == role)
                        ++n;
                return n;
            }

            // A variant instance at 48 kHz fed with a 1 kHz sine, in blocks of up
            // to 4096 frames.
            struct Instance
            {
                LV2TestHost                 host;
                const LV2_Descriptor       *d;
                const plugin_metadata_t    *meta;
                std::string                 uri;

                // A step that fails skips the ones after it: without a descriptor uri stays empty
                // and meta null, and a refused instantiate leaves the ports unconnected. Tests
                // therefore ask ok() first, since run() reads meta unchecked.
                Instance(size_t index, size_t out_capacity, const lv2_host_features_t &f = lv2_host_features_t()):
                    host(f), d(descriptor(index)), meta(nullptr)
                {
                    if (d == nullptr)
                        return;
                    uri     = d->URI;
                    meta    = metadata_of(d->URI);
                    if ((meta != nullptr) && (host.instantiate(d, 48000.0)))
                    {
                        // Ports must be connected before the first run. The 4096 frames given here
                        // limit the n of run(), which writes n samples into each audio input.
                        host.connect_all(meta->ports, 4096, out_capacity);
                        host.activate();
                    }
                }

                bool ok() const { return (meta != nullptr) && (host.instance() != nullptr); }

                LV2_URID urid(const std::string &s)  { return host.map(s.c_str()); }
                LV2_URID types(const char *name)     { return urid(std::string("http://urx-plugins.org/types/lv2/types#") + name); }

                // The object id is the plug-in URI, a slash and the name, so "state" on the first
                // variant gives a URI ending in dyna_processor_mono/state. Tests send first and
                // then call run(), which is where the plug-in gets the message.
                void send(const char *id, const char *type)
                {
                    host.send_object(urid(uri + "/" + id), types(type));
                }

                // phase is the frame number at which the block starts; loops raise it by n from
                // block to block, so the sine goes on without a jump. One period is 48000 / 1000 =
                // 48 frames, so frame 12 is a crest at 0.5. Every audio input gets the same
                // signal, sidechain inputs too.
                void run(size_t n, size_t phase)
                {
                    for (const port_t *p = meta->ports; p->id != nullptr; ++p)
                        if ((p->role == ROLE_AUDIO) && (!(p->flags & FLAG_OUTPUT)))
                        {
                            std::vector<float> &b = host.buffer(p->id);
                            for (size_t i = 0; i < n; ++i)
                                b[i] = 0.5f * sinf(2.0f * float(M_PI) * 1000.0f * float(phase + i) / 48000.0f);
                        }
                    host.run(uint32_t(n));
                }

                // Properties of every state change of the last run.
                size_t state_values()
                {
                    size_t n = 0;
                    for (const LV2Message &m : host.messages())
                    {
                        const LV2_Atom_Object *obj = m.object(urid(LV2_ATOM__Object));
                        // Id and type must both match, so graph messages stay out of the sum. The
                        // result counts properties, not messages: one StateChange with 5
                        // properties adds 5.
                        if ((obj != nullptr) && (obj->body.id == urid(uri + "/state")) && (obj->body.otype == types("StateChange")))
                            n  += m.properties().size();
                    }
                    return n;
                }

                size_t meshes()
                {
                    size_t n = 0;
                    for (const LV2Message &m : host.messages())
                    {
                        const LV2_Atom_Object *obj = m.object(urid(LV2_ATOM__Object));
                        if ((obj != nullptr) && (obj->body.otype == types("Mesh")))
                            ++n;
                    }
                    return n;
                }
            };
        }

        TEST(LV2Library, ExportsTheEightVariantsOnce)
        {
            ASSERT_NE(library_entry(), nullptr) << dlerror();
            for (size_t i = 0; i < 8; ++i)
            {
                const LV2_Descriptor *d = descriptor(i);
                ASSERT_NE(d, nullptr) << i;
                EXPECT_EQ(std::string(d->URI), std::string(URI_PREFIX) + variant_uids[i]);
                EXPECT_EQ(descriptor(i), d) << "one table";
                for (const void *f : { (const void *) d->instantiate, (const void *) d->connect_port, (const void *) d->activate,
                                       (const void *) d->run, (const void *) d->deactivate, (const void *) d->cleanup,
                                       (const void *) d->extension_data })
                    EXPECT_NE(f, nullptr);
            }
            // A host finds the variants by counting up until the answer is null, so index 8 must
            // end the list. The largest 32-bit index must not wrap back into the table either.
            EXPECT_EQ(descriptor(8), nullptr);
            EXPECT_EQ(descriptor(0xFFFFFFFFu), nullptr);

            const LV2_Descriptor *d = descriptor(0);
            EXPECT_NE(d->extension_data(LV2_STATE__interface), nullptr);
            EXPECT_NE(d->extension_data(LV2_WORKER__interface), nullptr);
            EXPECT_NE(d->extension_data(LV2_INLINEDISPLAY__interface), nullptr);
            // The literals join to the known URI plus one letter, which a comparison by prefix
            // would accept.
            EXPECT_EQ(d->extension_data(LV2_STATE__interface "x"), nullptr);
            EXPECT_EQ(d->extension_data("http://example.org/none"), nullptr);
        }

        TEST(LV2Library, RefusesRatesOutsideOneTo192kHzAndUnknownUris)
        {
            const LV2_Descriptor *d = descriptor(0);
            ASSERT_NE(d, nullptr);

            // A rate that is not a number or below 1 would turn into an
            // undefined or zero rate and pacing period.
            struct row_t
            {
                double          rate;
                const char     *error;      // null: accepted
            };
            // Both limits are inclusive: 1 and 192000 pass. NaN compares false with every bound,
            // so a plain rate > 192000 would let it through; it is expected with the maximum
            // message, while -inf falls under the minimum one.
            static const row_t rows[] =
            {
                { 1.0,          nullptr },
                { 192000.0,     nullptr },
                { 192001.0,     "[ERR] Unsupported sample rate: 192001.000000, maximum supported sample rate is 192000\n" },
                { double(NAN),  "[ERR] Unsupported sample rate: nan, maximum supported sample rate is 192000\n" },
                { 0.5,          "[ERR] Unsupported sample rate: 0.500000, minimum supported sample rate is 1\n" },
                { 0.0,          "[ERR] Unsupported sample rate: 0.000000, minimum supported sample rate is 1\n" },
                { -48000.0,     "[ERR] Unsupported sample rate: -48000.000000, minimum supported sample rate is 1\n" },
                { -INFINITY,    "[ERR] Unsupported sample rate: -inf, minimum supported sample rate is 1\n" },
            };
            for (const row_t &r : rows)
            {
                SCOPED_TRACE(r.rate);
                testing::internal::CaptureStderr();
                LV2TestHost host;
                EXPECT_EQ(host.instantiate(d, r.rate), r.error == nullptr);
                EXPECT_EQ(testing::internal::GetCapturedStderr(), (r.error != nullptr) ? r.error : "");
            }

            // The copy keeps the library's own functions and changes just the URI, so the call
            // gets as far as the library's lookup. The added _x would pass a comparison by prefix.
            // Unlike a bad rate, an unknown URI is refused without a message.
            LV2_Descriptor other = *d;
            other.URI = "http://urx-plugins.org/plugins/lv2/dyna_processor_mono_x";
            testing::internal::CaptureStderr();
            LV2TestHost unknown;
            EXPECT_FALSE(unknown.instantiate(&other, 48000.0));
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        }

        TEST(LV2Library, RendersBesideRunWhileTheSettingsChange)
        {
            // A host draws the inline display from its GUI thread while run
            // goes on; the settings move the dots, sort them anew and flip
            // the bypass at every block.
            Instance in(0, 65536);
            ASSERT_TRUE(in.ok());
            in.run(256, 0);

            constexpr size_t RUNS = 600;
            // The counters collect what the thread saw and are checked after the join. The thread
            // uses these locals by reference, and destroying a std::thread that is still joinable
            // ends the program, so nothing between its start and the join may return early, an
            // ASSERT included.
            std::atomic<bool> started(false), done(false);
            std::atomic<size_t> drawn(0), wrong(0);
            std::thread gui([&]()
            {
                started.store(true);
                // At least one picture, however fast the runs end.
                for (size_t k = 0; (k < RUNS) && ((k == 0) || (!done.load())); ++k)
                {
                    LV2_Inline_Display_Image_Surface *image = in.host.render(64, 48);
                    if ((image == nullptr) || (image->width != 64) || (image->height != 48))
                        wrong.fetch_add(1);
                    drawn.fetch_add(1);
                }
            });
            // Without this wait the runs could be over before the thread draws, and nothing would
            // overlap.
            while (!started.load())
                std::this_thread::yield();
            for (size_t k = 0; k < RUNS; ++k)
            {
                // Odd and even runs use different values, so the settings change at every block.
                // The bypass is slower: k / 7 is even for runs 0 to 6 and odd for 7 to 13, so it
                // turns over every seven blocks.
                const bool b = (k & 1) != 0;
                in.host.buffer("pe0")[0]    = 1.0f;
                in.host.buffer("tl0")[0]    = b ? 0.5f : 0.1f;
                in.host.buffer("pe1")[0]    = b ? 1.0f : 0.0f;
                in.host.buffer("tl1")[0]    = 0.01f;
                in.host.buffer("bypass")[0] = ((k / 7) & 1) ? 1.0f : 0.0f;
                in.run(256, k * 256);
            }
            done.store(true);
            gui.join();
            EXPECT_GT(drawn.load(), 0u);
            EXPECT_EQ(0u, wrong.load());
        }

        TEST(LV2Library, WorkRunsOnlyTheTasksOfItsOwnMessages)
        {
            Instance in(0, 65536);
            ASSERT_TRUE(in.ok());
            CountingTask task;
            // The first two calls each break one condition: foreign differs in its magic alone,
            // and 17 bytes is not the size of the structure. Both are answered with success yet
            // leave the task alone; the last call, with magic and size right, runs it once.
            lv2_worker_message_t msg = { LV2_WORKER_MAGIC, 0, &task };
            lv2_worker_message_t foreign = msg;
            foreign.magic = 0;
            EXPECT_EQ(in.host.work(&foreign, sizeof(foreign)), LV2_WORKER_SUCCESS);
            EXPECT_EQ(in.host.work(&msg, 16 + 1), LV2_WORKER_SUCCESS);
            EXPECT_EQ(task.runs.load(), 0);
            EXPECT_EQ(in.host.work(&msg, sizeof(msg)), LV2_WORKER_SUCCESS);
            EXPECT_EQ(task.runs.load(), 1);
            EXPECT_TRUE(task.completed());
        }

        class LV2LibraryVariant: public ::testing::TestWithParam<size_t> {};

        TEST_P(LV2LibraryVariant, RunsWithEditorMessagesStateAndInlineDisplay)
        {
            Instance in(GetParam(), 65536);
            ASSERT_TRUE(in.ok()) << in.uri;
            const port_t *ports = in.meta->ports;

            // Without an editor nothing goes out, but the inline display
            // has a new picture at the next tick after the first run, which
            // took the one of the activation.
            size_t requests = 0;
            for (size_t i = 0; i < 4; ++i)
            {
                in.run(1024, i * 1024);
                EXPECT_TRUE(in.host.messages().empty());
                if (i == 0)
                    requests = in.host.draw_requests;
            }
            EXPECT_GT(in.host.draw_requests, requests);
            EXPECT_EQ(in.host.latency_value(), 0.0f);
            for (const port_t *p = ports; p->id != nullptr; ++p)
            {
                if ((p->role != ROLE_AUDIO) || (!(p->flags & FLAG_OUTPUT)))
                    continue;
                for (float v : in.host.buffer(p->id))
                    ASSERT_TRUE(std::isfinite(v)) << p->id;
            }

            // An editor connects and asks for the state: every control and
            // meter arrives, and the graphs follow at the pacing ticks.
            in.send("ui_connect", "UINotification");
            in.send("state", "StateRequest");
            in.run(1024, 4096);
            // The answer has to be complete in this one run and free of repeats: with, say, 20
            // controls and 5 meters the sum must be exactly 25.
            EXPECT_EQ(in.state_values(), count_roles(ports, ROLE_CONTROL) + count_roles(ports, ROLE_METER));

            size_t meshes = in.meshes();
            for (size_t i = 0; i < 48; ++i)
            {
                in.run(1024, 5120 + i * 1024);
                meshes += in.meshes();
                EXPECT_LT(in.state_values(), count_roles(ports, ROLE_CONTROL)) << "only changed outputs";
            }
            // About one second: every graph at up to 20 Hz.
            EXPECT_GE(meshes, count_roles(ports, ROLE_MESH));
            // The run that answered the request and the 48 after it make 49 * 1024 = 50176 frames,
            // or 1.045 s. At 20 Hz that is about 21 pictures of each graph, and 22 leaves one
            // spare for where the ticks fall.
            EXPECT_LE(meshes, count_roles(ports, ROLE_MESH) * 22);
            EXPECT_GT(in.host.draw_requests, 0u);

            in.send("ui_disconnect", "UINotification");
            // The first run receives the notification and may still send; only the messages of the
            // second are checked.
            in.run(1024, 0);
            in.run(1024, 0);
            EXPECT_TRUE(in.host.messages().empty());

            LV2_Inline_Display_Image_Surface *image = in.host.render(128, 96);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->width, 128);
            EXPECT_EQ(image->height, 96);

            // Every port of a variant has an LV2 index or is a mesh: the
            // state holds nothing, and restoring an empty one changes nothing.
            EXPECT_EQ(in.host.save(), LV2_STATE_SUCCESS);
            EXPECT_TRUE(in.host.state.empty());
            EXPECT_EQ(in.host.restore(), LV2_STATE_SUCCESS);
            in.run(1024, 0);

            in.host.deactivate();
        }

        TEST_P(LV2LibraryVariant, TheDeclaredMinimumOutputSizeLosesNothing)
        {
            // The same run sequence with the minimum size of out_ui that the
            // Turtle declares and with plenty: the messages must be the same.
            const plugin_metadata_t *meta = metadata_of(descriptor(GetParam())->URI);
            ASSERT_NE(meta, nullptr);
            // The capacity is the only difference between the two instances: a message that does
            // not fit the small buffer would go missing there and still arrive in the 1 MiB one.
            Instance small(GetParam(), lv2_all_port_sizes(meta->ports, false, true));
            Instance large(GetParam(), 1 << 20);
            ASSERT_TRUE(small.ok() && large.ok());

            for (Instance *in : { &small, &large })
            {
                in->send("ui_connect", "UINotification");
                in->send("state", "StateRequest");
            }
            // 4096 frames at 48 kHz last 85 ms, longer than the 50 ms between ticks at 20 Hz. The
            // second request at run 6 puts a full state on top of the graphs after audio has been
            // running.
            for (size_t i = 0; i < 12; ++i)
            {
                // A long block: a pacing tick every run, every graph at once.
                if (i == 6)
                    for (Instance *in : { &small, &large })
                        in->send("state", "StateRequest");
                small.run(4096, i * 4096);
                large.run(4096, i * 4096);
                // The loop below indexes both lists with one counter, so a different length must
                // end the test.
                ASSERT_EQ(small.host.messages().size(), large.host.messages().size()) << "run " << i;
                for (size_t m = 0; m < small.host.messages().size(); ++m)
                    EXPECT_EQ(small.host.messages()[m].total_size(), large.host.messages()[m].total_size());
            }
        }

        TEST_P(LV2LibraryVariant, RunsWithoutTheUridMap)
        {
            lv2_host_features_t bare;
            // With map, worker and inline display all withheld, the plug-in must still instantiate
            // and run. The picture at the end is asked for directly and must come although the
            // host offered no display feature.
            bare.map = false;
            bare.worker = false;
            bare.inline_display = false;
            Instance in(GetParam(), 65536, bare);
            ASSERT_TRUE(in.ok());
            for (size_t i = 0; i < 4; ++i)
                in.run(512, i * 512);
            ASSERT_NE(in.host.render(64, 64), nullptr);
        }

        // Range leaves out its end, giving 0 to 7, and each index reads variant_uids for the test
        // name, so the range and the table must grow together.
        INSTANTIATE_TEST_SUITE_P(Variants, LV2LibraryVariant, ::testing::Range(size_t(0), size_t(8)),
            [](const ::testing::TestParamInfo<size_t> &info) { return std::string(variant_uids[info.param]); });
    }
}
