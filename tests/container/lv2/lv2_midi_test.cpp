/*
 * Feeds raw MIDI bytes to a probe plug-in through the atom sequence on midi_in and reads back the
 * sequence on midi_out. A test builds its input in a fixed order, begin_input(), add() for each
 * event and end_input(), and then runs the host. The plug-in's midi_seen shows what was decoded,
 * and output() what was encoded again. An event that cannot be decoded or encoded is dropped
 * alone, and those after it still pass.
 */
#include <string.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>

#include "lv2_probe_fixture.h"

// MIDI ports: the host's MIDI atoms decoded for the plug-in, and the
// plug-in's events encoded back.

namespace urx
{
    namespace test
    {
        namespace
        {
            class LV2MidiTest: public LV2ProbeTest
            {
                protected:
                    LV2_Atom_Forge  forge;
                    LV2_Atom_Forge_Frame frame;

                    // The forge writes straight into the host's buffer for midi_in, at most 65536
                    // bytes. The URID map is taken from the first host feature, so the order of
                    // features() matters here. Unit 0 makes the event times frames.
                    void begin_input()
                    {
                        lv2_atom_forge_init(&forge, static_cast<LV2_URID_Map *>(host->features()[0]->data));
                        lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t *>(host->sequence("midi_in")), 65536);
                        lv2_atom_forge_sequence_head(&forge, &frame, 0);
                    }
                    void add(int64_t time, std::vector<uint8_t> bytes, LV2_URID type = 0)
                    {
                        lv2_atom_forge_frame_time(&forge, time);
                        // 0 is no valid URID and so can stand for the MIDI type. The atom keeps
                        // the bare byte count, while the write after it pads to 8 bytes.
                        lv2_atom_forge_atom(&forge, uint32_t(bytes.size()), (type != 0) ? type : urid(LV2_MIDI__MidiEvent));
                        lv2_atom_forge_write(&forge, bytes.data(), uint32_t(bytes.size()));
                    }
                    void end_input()    { lv2_atom_forge_pop(&forge, &frame); }

                    // Time and bytes of every event on midi_out.
                    std::vector<std::pair<int64_t, std::vector<uint8_t>>> output()
                    {
                        std::vector<std::pair<int64_t, std::vector<uint8_t>>> events;
                        LV2_Atom_Sequence *seq = host->sequence("midi_out");
                        EXPECT_EQ(seq->atom.type, urid(LV2_ATOM__Sequence));
                        LV2_ATOM_SEQUENCE_FOREACH(seq, ev)
                        {
                            EXPECT_EQ(ev->body.type, urid(LV2_MIDI__MidiEvent));
                            // The bytes follow directly after the atom header; body.size counts
                            // them without the padding.
                            const uint8_t *b = reinterpret_cast<const uint8_t *>(&ev->body + 1);
                            events.emplace_back(ev->time.frames, std::vector<uint8_t>(b, b + ev->body.size));
                        }
                        return events;
                    }
            };
        }

        TEST_F(LV2MidiTest, EventsTravelInAndOutWithTheirTimes)
        {
            begin_input();
            add(3, { 0x93, 0x3C, 0x64 });
            add(5, { 0x90, 0x40 }, urid(LV2_ATOM__Chunk));   // not MIDI: skipped
            add(9, { 0xE0, 0x00, 0x40 });
            add(11, { 0xF8 });
            end_input();
            host->run(64);

            ASSERT_EQ(plugin->midi_seen.size(), 3u);
            EXPECT_EQ(plugin->midi_seen[0].timestamp, 3u);
            // The status 0x93 splits into type 0x90 and channel 3. The bend bytes 0x00 and 0x40
            // join as 0x40 << 7 = 8192, the centre.
            EXPECT_EQ(plugin->midi_seen[0].type, 0x90);
            EXPECT_EQ(plugin->midi_seen[0].channel, 3);
            EXPECT_EQ(plugin->midi_seen[1].value, 8192);
            EXPECT_EQ(plugin->midi_seen[2].type, 0xF8);

            const auto out = output();
            ASSERT_EQ(out.size(), 3u);
            EXPECT_EQ(out[0], std::make_pair(int64_t(3), std::vector<uint8_t>{ 0x93, 0x3C, 0x64 }));
            EXPECT_EQ(out[1], std::make_pair(int64_t(9), std::vector<uint8_t>{ 0xE0, 0x00, 0x40 }));
            EXPECT_EQ(out[2], std::make_pair(int64_t(11), std::vector<uint8_t>{ 0xF8 }));

            host->run(64);
            EXPECT_TRUE(plugin->midi_seen.empty()) << "the queues start empty every cycle";
            EXPECT_TRUE(output().empty());
        }

        TEST_F(LV2MidiTest, AnUndecodableEventIsSkipped)
        {
            begin_input();
            add(0, { 0x90, 0x3C, 0x64 });
            add(1, { 0x90, 0x3C });         // cut short
            add(2, { 0x80, 0x3C, 0x00 });
            end_input();
            host->run(64);
            ASSERT_EQ(plugin->midi_seen.size(), 2u);
            EXPECT_EQ(plugin->midi_seen[1].timestamp, 2u) << "the note-off after it still arrives";
        }

        TEST_F(LV2MidiTest, The1025thEventOfACycleIsDroppedWithOneMessage)
        {
            begin_input();
            // These are 76 events more than the queue takes. At 24 bytes each they need about 26
            // kB and fit the buffer, and their times up to 1099 lie within the block of 2048
            // frames, so the queue is the limit they meet. The first 1024 stay, hence 1023 as the
            // last time.
            for (int i = 0; i < 1100; ++i)
                add(i, { 0x90, uint8_t(i & 0x7F), 0x10 });
            end_input();
            testing::internal::CaptureStderr();
            host->run(2048);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ERR] MIDI event queue overflow\n");
            ASSERT_EQ(plugin->midi_seen.size(), 1024u);
            EXPECT_EQ(plugin->midi_seen.back().timestamp, 1023u);
        }

        TEST_F(LV2MidiTest, InvalidOutputEventsAreSkippedWithOneMessage)
        {
            midi_event_t bad = {};
            bad.type    = 0x90;
            // Channels run from 0 to 15. The good event behind the two bad ones must still go out:
            // type 0xC0 on channel 0 with param1 7 gives the bytes 0xC0 0x07.
            bad.channel = 16;
            midi_event_t good = {};
            good.type   = 0xC0;
            good.param1 = 7;
            plugin->midi_extra = { bad, bad, good };
            testing::internal::CaptureStderr();
            host->run(64);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ERR] Tried to serialize invalid MIDI event\n");
            const auto out = output();
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(out[0].second, (std::vector<uint8_t>{ 0xC0, 0x07 }));
        }
    }
}
