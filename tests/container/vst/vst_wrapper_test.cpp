// The effect of the probe plug-in, which has a port of every kind, driven
// through its AEffect by the test host: the dispatcher's answers, the
// parameter mapping, MIDI in and out, and the editor-side ports.

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <container/vst/vst_callbacks.h>
#include <container/vst/vst_path.h>
#include <container/vst/vst_ui_ports.h>
#include <container/vst/wrapper/vst_wrapper.h>
#include <core/mesh.h>
#include <metadata/dyna_processor.h>
#include <vst_probe_plugin.h>
#include <vst_test_host.h>

namespace urx
{
    namespace test
    {
        // Each test gets its own host and its own probe effect. Tests act on one side and check on
        // the other: through the host and the AEffect record as a host does, through plugin as the
        // plug-in sees it, or through ui_port() as an editor does.
        class VSTWrapperTest: public ::testing::Test
        {
            protected:
                VSTTestHost     host;
                // Filled in by make_probe_effect() and never deleted by the fixture; it belongs to
                // the effect under test, so it must not be used once that effect is closed.
                ProbePlugin    *plugin = nullptr;

                // select() comes first because the callback is static and records into the current
                // host: anything the effect sends while it is being made then lands in this one. A
                // failed assertion here makes gtest skip the test body, so tests may use
                // host.effect() unchecked.
                void SetUp() override
                {
                    host.select();
                    AEffect *e = make_probe_effect(&plugin, VSTTestHost::host_callback());
                    ASSERT_NE(e, nullptr);
                    host.adopt(e);
                }

                // The wrapper is reached through the effect's object field, the same link the
                // effect itself carries; valid only while the effect is open.
                VSTWrapper *wrapper() const { return static_cast<VSTWrapper *>(host.effect()->object); }

                // Index of a parameter by its (cut) name, -1 for none.
                int32_t param(const char *id)
                {
                    // Opcode 8 answers at most 8 characters, so the wanted name is cut the same
                    // way: "threshold_level" is found as "threshol". The cut names must match as a
                    // whole, so "thresh" does not find it. Reading a longer name writes a warning
                    // to stderr, which matters to tests that capture it.
                    for (int32_t i = 0; i < host.effect()->numParams; ++i)
                        if (host.text(8, i, 9) == std::string(id).substr(0, 8))
                            return i;
                    return -1;
                }

                // Compares the whole id, unlike param(), and also finds ports that are not
                // parameters, such as "peak", "curve" and "file".
                VSTUIPort *ui_port(const char *id) const
                {
                    for (size_t i = 0, n = wrapper()->ui_port_count(); i < n; ++i)
                        if (strcmp(wrapper()->ui_port(i)->metadata()->id, id) == 0)
                            return wrapper()->ui_port(i);
                    return nullptr;
                }

                // Sends one block through the effect, with one input and one output channel as the
                // probe has. Queued MIDI, editor paths, peaks and a new latency take effect only
                // in such a block, so tests call this between cause and check.
                void run(size_t frames = 64)
                {
                    std::vector<std::vector<float>> in(1, std::vector<float>(frames, 0.5f));
                    std::vector<std::vector<float>> out(1, std::vector<float>(frames, 0.0f));
                    host.process(in, out);
                }

                // Builds an event of type 1, the type the wrapper reads as MIDI. The memset leaves
                // the fourth data byte at 0, which is why the echoed events are compared with a
                // trailing 0.
                static VstMidiEvent midi(uint8_t status, uint8_t a, uint8_t b, int32_t delta)
                {
                    VstMidiEvent ev;
                    memset(&ev, 0, sizeof(ev));
                    ev.type         = 1;
                    ev.byteSize     = sizeof(ev);
                    ev.deltaFrames  = delta;
                    ev.midiData[0]  = char(status);
                    ev.midiData[1]  = char(a);
                    ev.midiData[2]  = char(b);
                    return ev;
                }

                // An event list as hosts make them: the count, then as many
                // pointers as needed.
                struct event_list_t
                {
                    // Owns the bytes that list points into, so a copied event_list_t would still
                    // refer to the storage of the one it was copied from.
                    std::vector<uint8_t>    storage;
                    VstEvents              *list;

                    // Room for the header plus one pointer per event: 1025 events add 8200 bytes
                    // with 8-byte pointers. The slots point at the elements of events, so that
                    // vector must outlive the list and must not grow after this.
                    explicit event_list_t(std::vector<VstMidiEvent> &events):
                        storage(sizeof(VstEvents) + events.size() * sizeof(VstEvent *))
                    {
                        list            = reinterpret_cast<VstEvents *>(storage.data());
                        list->numEvents = int32_t(events.size());
                        VstEvent **slots = list->events;
                        for (size_t i = 0; i < events.size(); ++i)
                            slots[i] = reinterpret_cast<VstEvent *>(&events[i]);
                    }
                };
        };

        TEST(VSTInstance, CreatedByPackedUniqueID)
        {
            // The number is the packed form of "lqpm", as PackedIdentifiers below checks. Neither
            // a missing folder nor a null host callback keeps the effect from being made.
            AEffect *e = vst_instantiate("/nonexistent", 0x6C71706D, nullptr);
            ASSERT_NE(e, nullptr);
            char name[64];
            // Opcode 45 gives the full name of 22 characters, not cut to 8 like the parameter
            // names.
            EXPECT_EQ(e->dispatcher(e, 45, 0, 0, name, 0.0f), 1);
            EXPECT_STREQ(name, "Dynamic Processor Mono");
            // Opcode 1 closes the effect, so e must not be used after it.
            e->dispatcher(e, 1, 0, 0, nullptr, 0.0f);

            // No plug-in has the id 0, which is also what vst_cconst() answers for text it cannot
            // pack.
            EXPECT_EQ(vst_instantiate("/nonexistent", 0, nullptr), nullptr);
        }

        TEST(VSTInstance, WithoutADisplayTheEditorDoesNotOpen)
        {
            // Changes the environment of the whole process, so DISPLAY stays unset for tests that
            // run later in it.
            unsetenv("DISPLAY");
            AEffect *e = vst_instantiate("/nonexistent", 0x6C71706D, nullptr);
            ASSERT_NE(e, nullptr);
            // The flag only announces an editor; whether one can be opened shows at opcode 14.
            EXPECT_TRUE(e->flags & VST_FLAG_HAS_EDITOR);
            // The second round checks that a failed open leaves nothing behind that would upset
            // idle (19), close (15) or another attempt to open.
            for (int round = 0; round < 2; ++round)
            {
                // The parent window handle is made up; without a display the open must fail with
                // 0.
                EXPECT_EQ(e->dispatcher(e, 14, 0, 0, reinterpret_cast<void *>(1), 0.0f), 0);
                EXPECT_EQ(e->dispatcher(e, 19, 0, 0, nullptr, 0.0f), 1);
                EXPECT_EQ(e->dispatcher(e, 15, 0, 0, nullptr, 0.0f), 1);
            }
            e->dispatcher(e, 1, 0, 0, nullptr, 0.0f);
        }

        TEST(VSTInstance, PackedIdentifiers)
        {
            // The first character goes into the highest byte: 'l' 0x6C, 'q' 0x71, 'p' 0x70, 'm'
            // 0x6D.
            EXPECT_EQ(vst_cconst("lqpm"), 0x6C71706D);
            EXPECT_EQ(vst_cconst("fcj9"), 0x66636A39);
            ::testing::internal::CaptureStderr();
            // Text that is missing or not four characters long packs to 0, each with its own
            // message.
            EXPECT_EQ(vst_cconst(nullptr), 0);
            EXPECT_EQ(vst_cconst("abcde"), 0);
            EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                      "[ERR] Not defined cconst\n[ERR] Invalid cconst: abcde\n");
            // The three bytes weigh 1000, 100 and 1, so 0x010203 gives 1000 + 200 + 3 = 1203. In
            // 0x020C7F the lower parts are 12 and 127; they are held down to 999 in total so that
            // they cannot carry into the major version.
            EXPECT_EQ(vst_version(0x010000), 1000);
            EXPECT_EQ(vst_version(0x020C7F), 2999);
            EXPECT_EQ(vst_version(0x010203), 1203);
        }

        TEST_F(VSTWrapperTest, ParametersAreTheControlInputsOnly)
        {
            AEffect *e = host.effect();
            // on, mode, freq, delay, voices, thresh, threshold_level: meters,
            // the port set and its members are not parameters.
            EXPECT_EQ(e->numParams, 7);
            EXPECT_EQ(e->numInputs, 1);
            EXPECT_EQ(e->numOutputs, 1);
            // An exact match, so it also proves that the editor flag is absent for the probe.
            EXPECT_EQ(e->flags, VST_FLAG_CAN_REPLACE | VST_FLAG_IS_SYNTH | VST_FLAG_PROGRAM_CHUNKS);
            // The same number vst_version() makes of 0x010203.
            EXPECT_EQ(e->version, 1203);
            EXPECT_EQ(host.dispatch(35), 2);

            // The port set's rows reach the plug-in with their postfixes
            // and moving defaults.
            ASSERT_NE(plugin->port("band"), nullptr);
            ASSERT_NE(plugin->port("gain_0"), nullptr);
            ASSERT_NE(plugin->port("freq_1"), nullptr);
            EXPECT_EQ(plugin->port("freq_0")->getValue(), 100.0f);
            EXPECT_EQ(plugin->port("freq_1")->getValue(), 550.0f);
        }

        TEST_F(VSTWrapperTest, OutOfRangeParameterIndicesAnswerZero)
        {
            // The parameter count itself is the first index past the end, the one an off-by-one
            // check would let through.
            const int32_t bad[] = { -1, host.effect()->numParams, 1000 };
            for (int32_t i : bad)
            {
                // Starts at 1 so that a 0 below must have come from the effect.
                intptr_t r = 1;
                for (int32_t opcode : { 6, 7, 8 })
                {
                    host.text(opcode, i, 9, nullptr, &r);
                    EXPECT_EQ(r, 0) << opcode << " " << i;
                }
                EXPECT_EQ(host.dispatch(26, i), 0);
                VstParameterProperties prop;
                EXPECT_EQ(host.dispatch(56, i, 0, &prop), 0);
                // Setting through a bad index must be ignored; reading it back gives 0, not the
                // 0.5 just sent.
                host.set_parameter(i, 0.5f);
                EXPECT_EQ(host.get_parameter(i), 0.0f);
            }
        }

        TEST_F(VSTWrapperTest, LongNamesAreTrimmedWithAWarning)
        {
            ::testing::internal::CaptureStderr();
            // Nine bytes hold 8 characters and the terminator. param() stops at "voices" before it
            // reaches the long name, so the capture stays empty.
            EXPECT_EQ(host.text(8, param("voices"), 9), "voices");
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

            // Looked up before the capture starts, since the search itself reads the long name and
            // would add a second warning.
            const int32_t index = param("threshold_level");
            ::testing::internal::CaptureStderr();
            // Starts as true, so the check below passes only if text() really found the bytes
            // behind the buffer untouched.
            bool overrun = true;
            EXPECT_EQ(host.text(8, index, 9, &overrun), "threshol");
            EXPECT_FALSE(overrun);
            EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                      "[WRN] parameter name was trimmed from threshold_level to threshol !!!\n");
        }

        TEST_F(VSTWrapperTest, LabelsAndDisplays)
        {
            EXPECT_EQ(host.text(6, param("freq"), 9), "Hz");
            EXPECT_EQ(host.text(6, param("thresh"), 9), "dB");
            // A port without a unit answers an empty label.
            EXPECT_EQ(host.text(6, param("mode"), 9), "");
            // Nothing has been set yet, so this is the default value, shown in plain units and not
            // as the 0 to 1 value the host sees.
            EXPECT_EQ(host.text(7, param("freq"), 9), "1000");
            // "mode" takes the plain value 2 from the host, not a fraction, and the display shows
            // the name of that choice.
            host.set_parameter(param("mode"), 2.0f);
            EXPECT_EQ(host.text(7, param("mode"), 9), "Fast");
        }

        TEST_F(VSTWrapperTest, HostSetsMapOntoPlainValues)
        {
            const int32_t on = param("on"), freq = param("freq"), mode = param("mode");
            // A switch turns on from 0.5 upwards. The host still reads back the exact 0.49 it
            // sent, not the 0 the plug-in sees, so its controls do not jump.
            host.set_parameter(on, 0.49f);
            EXPECT_EQ(plugin->port("on")->getValue(), 0.0f);
            EXPECT_EQ(host.get_parameter(on), 0.49f);
            host.set_parameter(on, 0.5f);
            EXPECT_EQ(plugin->port("on")->getValue(), 1.0f);
            EXPECT_EQ(host.get_parameter(on), 0.5f);

            // Linear from 20 to 20000: 20 + 0.5 * 19980 = 10010. A host value of 2 would give
            // 39980 and is held at the upper end.
            host.set_parameter(freq, 0.5f);
            EXPECT_EQ(plugin->port("freq")->getValue(), 10010.0f);
            host.set_parameter(freq, 2.0f);
            EXPECT_EQ(plugin->port("freq")->getValue(), 20000.0f);     // limited

            // Neither scaled nor rounded: the plug-in receives the fraction as it was sent.
            host.set_parameter(mode, 2.7f);
            EXPECT_FLOAT_EQ(plugin->port("mode")->getValue(), 2.7f);
        }

        TEST_F(VSTWrapperTest, TheChangeCounterMovesOnceForTheSameValue)
        {
            VSTUIPort *ui = ui_port("freq");
            ASSERT_NE(ui, nullptr);
            EXPECT_TRUE(ui->sync());        // the first sync shows the value
            EXPECT_FALSE(ui->sync());

            // Two equal sets before the editor looks must show up as one change, with the value 20
            // + 0.25 * 19980 = 5015.
            host.set_parameter(param("freq"), 0.25f);
            host.set_parameter(param("freq"), 0.25f);
            EXPECT_TRUE(ui->sync());
            EXPECT_FLOAT_EQ(ui->getValue(), 20.0f + 0.25f * 19980.0f);
            EXPECT_FALSE(ui->sync());

            // resync() makes the next sync() report a change although the value is the same, as a
            // newly shown widget needs.
            ui->resync();
            EXPECT_TRUE(ui->sync());
        }

        TEST_F(VSTWrapperTest, ProcessingSeesChangedParametersOnce)
        {
            // The first block takes in whatever is pending since the effect was made, so the count
            // is read only after it.
            run();
            const size_t updates = plugin->updates;
            run();
            EXPECT_EQ(plugin->updates, updates);
            // A changed parameter leads to one settings update in the next block and none in the
            // block after. "voices" takes plain values, so 9 arrives as 9.
            host.set_parameter(param("voices"), 9.0f);
            run();
            EXPECT_EQ(plugin->updates, updates + 1);
            EXPECT_EQ(plugin->port("voices")->getValue(), 9.0f);
            run();
            EXPECT_EQ(plugin->updates, updates + 1);
        }

        TEST_F(VSTWrapperTest, EditorEditsReachTheHostAsAutomation)
        {
            VSTUIPort *ui = ui_port("freq");
            // Drops whatever was recorded before, so that the one entry expected below comes from
            // this edit.
            host.clear_records();
            // The mapping runs backwards here: (10010 - 20) / 19980 = 0.5 is what the host is
            // told. The plug-in's port has the new value at once, without a block in between.
            ui->setValue(10010.0f);
            ASSERT_EQ(host.automation().size(), 1u);
            EXPECT_EQ(host.automation()[0].index, param("freq"));
            EXPECT_FLOAT_EQ(host.automation()[0].value, 0.5f);
            EXPECT_FLOAT_EQ(host.get_parameter(param("freq")), 0.5f);
            EXPECT_EQ(plugin->port("freq")->getValue(), 10010.0f);
        }

        TEST_F(VSTWrapperTest, SampleRates)
        {
            ::testing::internal::CaptureStderr();
            // A rate above the maximum is reported but still applied as the maximum, so the
            // plug-in runs at 192000 and not at its former rate.
            host.dispatch(10, 0, 0, nullptr, 200000.0f);
            EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                      "[ERR] Unsupported sample rate: 200000.000000, maximum supported sample rate is 192000\n");
            EXPECT_EQ(plugin->rate, 192000);

            // Opcode 43 sets the rate as well; the fraction is dropped, not rounded, so 44100.7
            // becomes 44100.
            host.dispatch(43, 0, 0, nullptr, 44100.7f);
            EXPECT_EQ(plugin->rate, 44100);

            ::testing::internal::CaptureStderr();
            // NaN compares false with everything, so a plain "greater than maximum" test would let
            // it pass. It is refused and the rate set before stays.
            host.dispatch(10, 0, 0, nullptr, NAN);
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[ERR] Unsupported sample rate: nan\n");
            EXPECT_EQ(plugin->rate, 44100);
        }

        TEST_F(VSTWrapperTest, MainsSwitchThePlugin)
        {
            host.dispatch(10, 0, 0, nullptr, 48000.0f);
            EXPECT_FALSE(plugin->active());
            // Opcode 12 carries the switch in value: 1 activates the plug-in, 0 deactivates it.
            host.dispatch(12, 0, 1);
            EXPECT_TRUE(plugin->active());
            host.dispatch(12, 0, 0);
            EXPECT_FALSE(plugin->active());
        }

        TEST_F(VSTWrapperTest, TheLatencyReachesTheHostAfterProcessing)
        {
            // The plug-in's new latency is copied to initialDelay while a block is processed, so
            // the host still reads 0 until then.
            plugin->new_latency = 37;
            EXPECT_EQ(host.effect()->initialDelay, 0);
            run();
            EXPECT_EQ(host.effect()->initialDelay, 37);
        }

        TEST_F(VSTWrapperTest, OpcodesItDoesNotAnswer)
        {
            for (int32_t opcode : { 27, 29, 33, 34, 38, 39, 40, 1000 })
                EXPECT_EQ(host.dispatch(opcode), 0) << opcode;
            void *data = nullptr;
            EXPECT_EQ(host.dispatch(23, 1, 0, &data), 0);
            // Opcodes 22 and 58, by contrast, do answer, each with a fixed number.
            EXPECT_EQ(host.dispatch(22), 0x4E764566);
            EXPECT_EQ(host.dispatch(58), 2400);
        }

        TEST_F(VSTWrapperTest, MidiCapabilitiesOfASynth)
        {
            // The cast is needed only because ptr is not const; the effect is asked about the text
            // and is not meant to write to it.
            for (const char *what : { "receiveVstEvents", "receiveVstMidiEvent", "sendVstEvents", "sendVstMidiEvent" })
                EXPECT_EQ(host.dispatch(51, 0, 0, const_cast<char *>(what)), 1) << what;
            EXPECT_EQ(host.dispatch(51, 0, 0, const_cast<char *>("bypass")), 0);
        }

        TEST_F(VSTWrapperTest, MidiEventsInAndOut)
        {
            std::vector<VstMidiEvent> events =
            {
                midi(0x90, 60, 100, 3),
                midi(0xB1, 7, 90, 10),
            };
            // A non-MIDI event in the list is passed over.
            VstMidiEvent other = midi(0x90, 1, 1, 0);
            // The data bytes are a valid note, so only the type can be the reason it is skipped.
            other.type = 6;
            // Placed between the two MIDI events to show that the rest of the list is still read
            // after it.
            events.insert(events.begin() + 1, other);

            // Built only after the insert, which may move the elements that the list points at.
            event_list_t list(events);
            // The opcode only queues the events; the plug-in sees them, and the echo is sent, in
            // the next block.
            EXPECT_EQ(host.dispatch(25, 0, 0, list.list), 1);
            host.clear_records();
            run();

            ASSERT_EQ(plugin->midi_seen.size(), 2u);
            // The status byte is split: 0xB1 becomes type 0xB0 on channel 1. The event's
            // deltaFrames arrives as the timestamp.
            EXPECT_EQ(plugin->midi_seen[0].type, 0x90);
            EXPECT_EQ(plugin->midi_seen[0].param1, 60);
            EXPECT_EQ(plugin->midi_seen[0].timestamp, 3u);
            EXPECT_EQ(plugin->midi_seen[1].type, 0xB0);
            EXPECT_EQ(plugin->midi_seen[1].channel, 1);

            // The echo went to the host in one list.
            ASSERT_EQ(host.midi().size(), 2u);
            EXPECT_EQ(host.midi()[0], (std::vector<uint8_t>{ 0x90, 60, 100, 0 }));
            EXPECT_EQ(host.midi()[1], (std::vector<uint8_t>{ 0xB1, 7, 90, 0 }));

            // The queue was emptied.
            host.clear_records();
            run();
            EXPECT_TRUE(plugin->midi_seen.empty());
            EXPECT_TRUE(host.midi().empty());
        }

        TEST_F(VSTWrapperTest, AMalformedMidiMessageEndsTheList)
        {
            // The 200 does not fit into a 7-bit data byte. The note-off after it is well formed
            // but is dropped too, so one event arrives and not two.
            std::vector<VstMidiEvent> events = { midi(0x90, 60, 100, 0), midi(0x90, 200, 1, 0), midi(0x80, 60, 0, 0) };
            event_list_t list(events);
            host.dispatch(25, 0, 0, list.list);
            run();
            EXPECT_EQ(plugin->midi_seen.size(), 1u);
        }

        TEST_F(VSTWrapperTest, AFullMidiQueueDropsWithAMessage)
        {
            // One more than the queue holds: 1024 events are kept, the last is lost, and there is
            // a single message.
            std::vector<VstMidiEvent> events(1025, midi(0x90, 60, 100, 0));
            event_list_t list(events);
            ::testing::internal::CaptureStderr();
            host.dispatch(25, 0, 0, list.list);
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[ERR] MIDI event queue overflow\n");
            run();
            EXPECT_EQ(plugin->midi_seen.size(), 1024u);
        }

        TEST_F(VSTWrapperTest, InvalidMidiOutputIsSkippedWithAMessage)
        {
            midi_event_t bad;
            memset(&bad, 0, sizeof(bad));
            bad.type    = 0x90;
            bad.param1  = 200;      // not a 7-bit value
            midi_event_t good = bad;
            good.param1 = 64;
            // The probe sends these out during the next block. The bad one comes first to show
            // that the rest are still sent.
            plugin->midi_extra = { bad, good };
            host.clear_records();
            ::testing::internal::CaptureStderr();
            run();
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[ERR] Tried to serialize invalid MIDI event\n");
            ASSERT_EQ(host.midi().size(), 1u);
            EXPECT_EQ(host.midi()[0][1], 64);
        }

        TEST_F(VSTWrapperTest, APeakMeterShowsTheLargestMagnitudeThenRestarts)
        {
            VSTUIPort *ui = ui_port("peak");
            ASSERT_NE(ui, nullptr);
            // -0.8 wins over the later 0.3 because magnitudes are compared, and it keeps its sign.
            plugin->peak_values = { -0.8f, 0.3f };
            run();
            EXPECT_TRUE(ui->sync());
            EXPECT_EQ(ui->getValue(), -0.8f);
            plugin->peak_values.clear();
            // No block ran in between: the first sync() took the peak and restarted it, so this
            // one reports the fall to 0 and the third finds nothing new.
            EXPECT_TRUE(ui->sync());
            EXPECT_EQ(ui->getValue(), 0.0f);
            EXPECT_FALSE(ui->sync());
        }

        TEST_F(VSTWrapperTest, MeshesAreCopiedAndHandedBack)
        {
            VSTUIPort *ui = ui_port("curve");
            ASSERT_NE(ui, nullptr);
            // Until the plug-in has filled the mesh there is nothing to show.
            EXPECT_FALSE(ui->sync());
            plugin->fill_mesh = true;
            run();
            EXPECT_TRUE(ui->sync());
            mesh_t *copy = ui->getBuffer<mesh_t>();
            ASSERT_TRUE(copy->containsData());
            EXPECT_EQ(copy->buffers, 2u);
            EXPECT_EQ(copy->items, 4u);
            // The last item of the second array, so both arrays were copied to their full length.
            EXPECT_EQ(copy->arrays[1][3], 13.0f);
            // Taking the copy empties the plug-in's own mesh, which hands it back to be filled
            // again; the editor keeps reading its copy.
            EXPECT_TRUE(plugin->port("curve")->getBuffer<mesh_t>()->isEmpty());
            EXPECT_FALSE(ui->sync());
        }

        TEST_F(VSTWrapperTest, EditorPathsAreCutAndTheLaterOneWins)
        {
            VSTUIPort *ui = ui_port("file");
            ASSERT_NE(ui, nullptr);
            const std::string longer(5000, 'a');
            // Two writes before one block: the plug-in gets only the second, and nothing of the
            // longer first path remains behind it.
            ui->write(longer.data(), longer.size());
            ui->write("/tmp/second.wav", 15);
            run();
            ASSERT_EQ(plugin->paths_taken.size(), 1u);
            EXPECT_EQ(plugin->paths_taken[0], "/tmp/second.wav");
            // The path comes back to the editor port only after the plug-in has taken it in a
            // block.
            EXPECT_TRUE(ui->sync());
            EXPECT_EQ(std::string(ui->getBuffer<char>()), "/tmp/second.wav");

            ui->write(longer.data(), longer.size());
            run();
            ASSERT_EQ(plugin->paths_taken.size(), 2u);
            // Of the 5000 characters 4095 are kept.
            EXPECT_EQ(plugin->paths_taken[1], std::string(4095, 'a'));

            EXPECT_TRUE(ui->sync());
            EXPECT_EQ(std::string(ui->getBuffer<char>()), std::string(4095, 'a'));
            EXPECT_FALSE(ui->sync());
        }

        TEST_F(VSTWrapperTest, PortSetsTakeOnlyTheirRows)
        {
            VSTUIPort *ui = ui_port("band");
            ASSERT_NE(ui, nullptr);
            EXPECT_EQ(ui->getValue(), 1.0f);
            // The fraction is cut off, so 0.7 selects row 0, a real change from the default row 1.
            ui->setValue(0.7f);
            EXPECT_EQ(plugin->port("band")->getValue(), 0.0f);
            // The rows are 0 and 1; a value that names no row leaves the selection as it was.
            ui->setValue(2.0f);
            EXPECT_EQ(plugin->port("band")->getValue(), 0.0f);
            ui->setValue(-0.5f);            // truncates to row 0
            EXPECT_EQ(plugin->port("band")->getValue(), 0.0f);
            // Far beyond any integer type. Converting such a float is undefined in C++, so the
            // range has to be checked before the conversion.
            ui->setValue(1e30f);
            EXPECT_EQ(plugin->port("band")->getValue(), 0.0f);
        }

        TEST_F(VSTWrapperTest, WithoutAnEditorTheEditorOpcodesDoNothing)
        {
            ERect *r = nullptr;
            // The answer is 1 and the pointer is set even without an editor, so a host that reads
            // the rectangle unchecked finds an empty one and no null pointer.
            EXPECT_EQ(host.dispatch(13, 0, 0, &r), 1);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->top, 0);
            EXPECT_EQ(r->left, 0);
            EXPECT_EQ(r->bottom, 0);
            EXPECT_EQ(r->right, 0);
            // The probe has no widget factory.
            EXPECT_EQ(host.dispatch(14, 0, 0, reinterpret_cast<void *>(1)), 0);
            // Idle and close answer 1 although nothing was opened.
            EXPECT_EQ(host.dispatch(19), 1);
            EXPECT_EQ(host.dispatch(15), 1);
            EXPECT_FALSE(wrapper()->ui_open());
        }
    }
}
