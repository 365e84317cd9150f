/*
 * Drives the wrapped probe plug-in through the test host and checks both ends: the host's buffers,
 * worker queue and counters on one side, the plug-in object's ports and counts on the other. Tests
 * that need other features or a smaller out_ui call make() again, after which host and plugin
 * stand for the new instance. Much of the behaviour shows up only in a later cycle, so the number
 * and order of the run() calls are part of what is tested.
 */
#include <unistd.h>
#include <atomic>
#include <string>

#include <gtest/gtest.h>
#include <lv2/atom/forge.h>

#include <container/lv2/lv2_executor.h>
#include <core/native_executor.h>
#include <core/task.h>
#include <metadata/port_list.h>

#include "lv2_counting_task.h"
#include "lv2_probe_fixture.h"

// The instance around the probe plug-in: ports and indices, the run cycle,
// editor presence, the executor and the inline display.

namespace urx
{
    namespace test
    {
        namespace
        {
            // Polls 100 times at 50 ms, so it gives up after about 5 s. The state is read once
            // more after the loop, so a task that finishes during the last sleep still counts.
            bool wait_completed(const ITask &task)
            {
                for (int i = 0; (i < 100) && (!task.completed()); ++i)
                    usleep(50000);
                return task.completed();
            }
        }

        // The mesh, the path and the port set exist in the plug-in but take no index, hence 7 at
        // the host against 10 entries before the rows.
        TEST_F(LV2ProbeTest, CreatesOnePortPerEntryWithRowsExpanded)
        {
            // 7 indexed ports, mesh, path, the port set and its rows.
            EXPECT_EQ(host->port_count(), 7u);
            ASSERT_NE(plugin->port("freq_63"), nullptr);
            ASSERT_EQ(plugin->port("freq_64"), nullptr);
            EXPECT_EQ(plugin->port("band")->getValue(), 0.0f);

            // Row defaults rise from min or fall from max along the rows.
            for (size_t row : { 0, 10, 63 })
            {
                const std::string r = "_" + std::to_string(row);
                // The step is a 64th of the range, so the last row stops short of the end: row 10
                // gives freq 156.25 and q 7.75, row 63 gives 984.375 and 1.125.
                EXPECT_FLOAT_EQ(value(("freq" + r).c_str()), 1000.0f * float(row) / 64.0f) << row;
                EXPECT_FLOAT_EQ(value(("q" + r).c_str()), 9.0f - 8.0f * float(row) / 64.0f) << row;
                EXPECT_EQ(value(("on" + r).c_str()), 1.0f) << row;
            }

            // The plug-in got every port in list order, rows depth-first.
            const char *expected[] = { "in", "out", "gain", "meter", "peak", "midi_in", "midi_out", "curve", "file",
                                       "band", "freq_0", "q_0", "on_0", "freq_1" };
            // With 64 rows of freq, q and on this is 10 + 192 = 202 ports, the last one being
            // on_63.
            ASSERT_EQ(plugin->port_count(), 10 + PROBE_BANDS * PROBE_BAND_MEMBERS);
            for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i)
                EXPECT_STREQ(plugin->port_at(i)->metadata()->id, expected[i]) << i;
            EXPECT_STREQ(plugin->port_at(plugin->port_count() - 1)->metadata()->id, "on_63");
        }

        TEST_F(LV2ProbeTest, RunCycleAppliesHostValuesWithinRangeAndReportsLatency)
        {
            // Takes the place of the host's own buffer on port 0; it has to hold as many frames as
            // the longest run below.
            std::vector<float> in(512, 0.25f);
            host->connect(0, in.data());

            host->run(512);
            EXPECT_EQ(plugin->updates, 1u) << "the first cycle always applies the settings";
            EXPECT_EQ(plugin->ui_off, 1u) << "no editor: the plug-in starts with its editor flag set";
            EXPECT_EQ(host->latency_value(), 7.0f);

            host->run(512);
            EXPECT_EQ(plugin->updates, 1u) << "nothing changed";

            host->buffer("gain")[0] = 25.0f;
            host->run(512);
            EXPECT_EQ(plugin->updates, 2u);
            EXPECT_EQ(value("gain"), 10.0f) << "limited to the port's maximum";
            // The host's buffer still holds 25 while the port holds 10. That lasting difference
            // must not count as a new change in every cycle.
            host->run(512);
            EXPECT_EQ(plugin->updates, 2u);
            EXPECT_EQ(plugin->ui_off, 1u);
        }

        TEST_F(LV2ProbeTest, PeakMeterSendsTheLargestMagnitudeOfTheCycle)
        {
            // The magnitudes are 0.2, 0.7 and 0.5, so the second value wins and keeps its sign.
            // The meter has no such rule and takes the later 3.0, cut to 2.0.
            plugin->peak_values = { 0.2f, -0.7f, 0.5f };
            plugin->meter_values = { 0.4f, 3.0f };
            host->run(256);
            EXPECT_FLOAT_EQ(host->buffer("peak")[0], -0.7f);
            EXPECT_FLOAT_EQ(host->buffer("meter")[0], 2.0f) << "the last value, limited to the maximum";

            plugin->peak_values.clear();
            host->run(256);
            EXPECT_EQ(host->buffer("peak")[0], 0.0f) << "the peak restarts every cycle";
            EXPECT_EQ(value("peak"), 0.0f);
        }

        TEST_F(LV2ProbeTest, UnknownPortIndexIsReportedAndIgnored)
        {
            float spare = 0.0f;
            testing::internal::CaptureStderr();
            // Indices 0 to 6 are the indexed ports, then come the two atom ports and the latency
            // at 9, so 10 is the first index past the end.
            host->connect(10, &spare);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "[WRN] Unknown bind port: 10\n");

            // Starts at a value the plug-in does not report, so a latency that is never written
            // shows.
            float latency = -1.0f;
            host->connect(9, &latency);
            host->run(64);
            EXPECT_EQ(latency, 7.0f);
        }

        // The count goes 0, 2, 1, 0, and only the steps away from and back to zero may reach the
        // plug-in. ui_off ends at 2 because the very first run already reported the absence of an
        // editor once.
        TEST_F(LV2ProbeTest, EditorPresenceFollowsTheClientCount)
        {
            connect_ui();
            connect_ui();
            host->run(64);              // the messages are read after the check
            EXPECT_FALSE(plugin->ui_active());
            host->run(64);
            EXPECT_TRUE(plugin->ui_active());
            EXPECT_EQ(plugin->ui_on, 1u);

            disconnect_ui();
            // Two runs again: the first reads the message, the second is the earliest that could
            // act on it.
            host->run(64);
            host->run(64);
            EXPECT_TRUE(plugin->ui_active()) << "one editor is still connected";

            disconnect_ui();
            host->run(64);
            host->run(64);
            EXPECT_FALSE(plugin->ui_active());
            EXPECT_EQ(plugin->ui_off, 2u);
        }

        TEST_F(LV2ProbeTest, WithoutAnEditorEveryRunLeavesTheEmptySequenceTheForgeWrites)
        {
            // The forge's own empty sequence, as the reference.
            LV2_Atom_Forge forge;
            uint64_t       reference[4];
            memset(reference, 0xA5, sizeof(reference));
            lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t *>(reference), sizeof(reference));
            // The forge is not initialised with a map, so the one URID that the sequence head
            // needs is set by hand, from the same host map the plug-in uses.
            forge.Sequence = urid(LV2_ATOM__Sequence);
            LV2_Atom_Forge_Frame frame;
            ASSERT_NE(lv2_atom_forge_sequence_head(&forge, &frame, 0), 0u);
            lv2_atom_forge_pop(&forge, &frame);
            uint32_t body_size;
            // The size is the first field of an atom and leaves out the 8-byte header. An empty
            // sequence has a body of 8 bytes, so 16 bytes are compared.
            memcpy(&body_size, reference, sizeof(body_size));
            const size_t size = sizeof(LV2_Atom) + body_size;

            // A failed ASSERT in here leaves only the lambda; the test itself goes on.
            auto expect_reference = [&](const char *when)
            {
                const LV2_Atom_Sequence *out = host->out_sequence();
                ASSERT_NE(out, nullptr);
                EXPECT_EQ(0, memcmp(out, reference, size)) << when;
            };
            host->run(64);
            expect_reference("no editor yet");

            connect_ui();
            host->run(64);
            host->run(64);
            disconnect_ui();
            host->run(64);
            host->run(64);
            expect_reference("the editor left");

            // A buffer too small for the sequence is left as the host set it.
            make(48000.0f, 8, lv2_host_features_t());
            host->run(64);
            const LV2_Atom_Sequence *out = host->out_sequence();
            ASSERT_NE(out, nullptr);
            // The type is what tells here: an empty sequence would also have a body size of 8, but
            // its type would be Sequence.
            EXPECT_EQ(out->atom.type, urid(LV2_ATOM__Chunk));
            EXPECT_EQ(out->atom.size, 8u);
        }

        TEST_F(LV2ProbeTest, ExecutorUsesTheHostWorker)
        {
            IExecutor *executor = plugin->host()->get_executor();
            ASSERT_NE(dynamic_cast<LV2Executor *>(executor), nullptr);
            EXPECT_EQ(plugin->host()->get_executor(), executor);

            CountingTask task;
            // Submitting only queues a message at the host; the task stays submitted until
            // run_worker() delivers it.
            ASSERT_TRUE(executor->submit(&task));
            EXPECT_EQ(task.state(), ITask::TASK_SUBMITTED);
            EXPECT_FALSE(executor->submit(&task)) << "already submitted";
            EXPECT_EQ(host->scheduled(), 1u);

            EXPECT_EQ(host->run_worker(), 1u);
            EXPECT_TRUE(task.completed());
            EXPECT_EQ(task.get_code(), 5);
            EXPECT_EQ(task.runs.load(), 1);

            CountingTask refused;
            // When the host turns the message down, the task must fall back to idle rather than
            // stay marked as submitted with nobody to run it.
            host->refuse_work = true;
            EXPECT_FALSE(executor->submit(&refused));
            EXPECT_TRUE(refused.idle());
        }

        TEST_F(LV2ProbeTest, WorkIgnoresForeignMessages)
        {
            CountingTask task;
            // The task is never submitted in this test, so a run can come only from the pointer
            // inside the message.
            lv2_worker_message_t msg = { LV2_WORKER_MAGIC, 0, &task };

            lv2_worker_message_t bad_magic = msg;
            bad_magic.magic = 0x12345678;
            // Messages that do not fit are dropped with a success status, and the task pointer in
            // them must not be followed.
            EXPECT_EQ(host->work(&bad_magic, sizeof(bad_magic)), LV2_WORKER_SUCCESS);
            EXPECT_EQ(host->work(&msg, sizeof(msg) - 1), LV2_WORKER_SUCCESS);
            EXPECT_EQ(host->work(nullptr, sizeof(msg)), LV2_WORKER_SUCCESS);
            EXPECT_EQ(task.runs.load(), 0);

            // The size is that of the message in this build.
            EXPECT_EQ(sizeof(msg), 8 + sizeof(void *));
            EXPECT_EQ(host->work(&msg, sizeof(msg)), LV2_WORKER_SUCCESS);
            EXPECT_EQ(task.runs.load(), 1);
        }

        TEST_F(LV2ProbeTest, ExecutorWithoutHostWorkerIsOurOwnThread)
        {
            lv2_host_features_t no_worker;
            no_worker.worker = false;
            make(48000.0f, 65536, no_worker);

            IExecutor *executor = plugin->host()->get_executor();
            ASSERT_NE(dynamic_cast<NativeExecutor *>(executor), nullptr);
            CountingTask task;
            ASSERT_TRUE(executor->submit(&task));
            // Nobody calls run_worker() here; the task completes on another thread, so the test
            // has to wait for it.
            EXPECT_TRUE(wait_completed(task));
            EXPECT_EQ(task.get_code(), 5);
        }

        TEST_F(LV2ProbeTest, InlineDisplayRendersThePluginsDrawing)
        {
            LV2_Inline_Display_Image_Surface *image = host->render(300, 200);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->width, 300);
            EXPECT_EQ(image->height, 200);
            ASSERT_GE(image->stride, 300 * 4);
            // The stride counts bytes and may exceed 4 * width, so the row is found on the byte
            // pointer before the cast. Row 199 and column 299 are the far corner, which shows that
            // the drawing fills the whole image.
            const uint32_t *row = reinterpret_cast<const uint32_t *>(image->data + 199 * image->stride);
            EXPECT_EQ(row[299], 0xFFFF0000u) << "opaque red, ARGB";

            plugin->draw = false;
            EXPECT_EQ(host->render(64, 64), nullptr);
            plugin->draw = true;
            image = host->render(64, 128);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->width, 64) << "a drawing that broke off does not pin the size";
            // The height asked for was 128. In both drawings here it is kept only up to the width:
            // 200 stays beside 300, 128 becomes 64.
            EXPECT_EQ(image->height, 64);
        }

        TEST_F(LV2ProbeTest, RedrawRequestsReachTheHostAtPacingTicks)
        {
            // 48000 Hz: a tick every 2400 samples; the first run is one.
            for (int i = 0; i < 10; ++i)
                host->run(512);
            // Ticks in runs 1, 5 and 10.
            EXPECT_EQ(host->draw_requests, 3u);

            lv2_host_features_t no_display;
            no_display.inline_display = false;
            make(48000.0f, 65536, no_display);
            // A first run is a tick, so a request would show here if one were made without the
            // feature.
            host->run(512);
            EXPECT_EQ(host->draw_requests, 0u);
        }
    }
}
