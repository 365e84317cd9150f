/*
 * Checks the MIDI codec in both directions and the fixed-size event buffer. Raw bytes go through
 * decode() into an event and through encode() back to bytes, so a round trip must return the same
 * message. Refusal is part of the contract: decoding reports false, and encoding reports a size of
 * zero, which the helper turns into an empty vector. The event() helper builds the events that the
 * encoder and buffer tests start from.
 */
#include <gtest/gtest.h>

#include <string.h>
#include <vector>

#include <core/midi.h>

using namespace urx;

namespace
{
    typedef std::vector<uint8_t> bytes_t;

    // Decodes from a heap copy of exactly the given bytes, so that ASan
    // reports any read past the event.
    bool decode(midi_event_t *ev, const bytes_t &b)
    {
        // An empty message still gets a non-null pointer here, because a zero-length array new
        // returns one. The copy is skipped in that case since data() of an empty vector may be
        // null.
        uint8_t *copy = new uint8_t[b.size()];
        if (!b.empty())
            memcpy(copy, b.data(), b.size());
        bool res = decode_midi_message(ev, copy, b.size());
        delete [] copy;
        return res;
    }

    // Also checks on each call that the size announced for the event equals the number of bytes
    // written, including zero for a refused event.
    bytes_t encode(const midi_event_t &ev)
    {
        uint8_t out[MIDI_MESSAGE_MAX] = { 0 };
        size_t n = encode_midi_message(&ev, out);
        EXPECT_EQ(n, encoded_midi_message_size(&ev));
        return bytes_t(out, out + n);
    }

    midi_event_t event(uint8_t type, uint8_t channel, uint8_t p1, uint8_t p2)
    {
        midi_event_t ev;
        memset(&ev, 0, sizeof(ev));
        ev.type     = type;
        ev.channel  = channel;
        ev.param1   = p1;
        ev.param2   = p2;
        return ev;
    }
}

TEST(Midi, EventIsEightBytes)
{
    // A new or widened field that makes the event grow fails here.
    EXPECT_EQ(sizeof(midi_event_t), 8u);
}

TEST(Midi, RoundTripEveryMessageType)
{
    static const bytes_t messages[] =
    {
        { 0x83, 0x3c, 0x00 }, { 0x93, 0x3c, 0x64 }, { 0xaf, 0x7f, 0x7f },
        { 0xb0, 0x07, 0x40 }, { 0xc5, 0x07 }, { 0xd9, 0x33 },
        { 0xe0, 0x00, 0x40 }, { 0xe1, 0x7f, 0x7f }, { 0xe2, 0x00, 0x00 },
        { 0xf1, 0x25 }, { 0xf2, 0x01, 0x02 }, { 0xf3, 0x11 },
        { 0xf6 }, { 0xf7 }, { 0xf8 }, { 0xfa }, { 0xfb }, { 0xfc }, { 0xfe }, { 0xff },
    };
    for (const bytes_t &m: messages)
    {
        midi_event_t ev;
        // The event starts filled with garbage, so a timestamp that the decoder failed to write
        // would show up as 0xaaaaaaaa instead of 0.
        memset(&ev, 0xaa, sizeof(ev));
        ASSERT_TRUE(decode(&ev, m)) << std::hex << int(m[0]);
        EXPECT_EQ(ev.timestamp, 0u);
        EXPECT_EQ(encode(ev), m) << std::hex << int(m[0]);
    }
}

TEST(Midi, DecodedFields)
{
    midi_event_t ev;
    ASSERT_TRUE(decode(&ev, { 0x93, 0x3c, 0x64 }));
    // A channel message is split into its high and low four bits: 0x93 becomes type 0x90 and
    // channel 3. System messages such as 0xf2 keep the whole byte as their type.
    EXPECT_EQ(ev.type, 0x90);
    EXPECT_EQ(ev.channel, 3);
    EXPECT_EQ(ev.param1, 60);
    EXPECT_EQ(ev.param2, 100);

    ASSERT_TRUE(decode(&ev, { 0xc5, 0x07 }));
    EXPECT_EQ(ev.type, 0xc0);
    EXPECT_EQ(ev.channel, 5);
    EXPECT_EQ(ev.param1, 7);
    // The same event is reused, so the 100 left by the previous message must be overwritten even
    // though this message has no second data byte.
    EXPECT_EQ(ev.param2, 0);

    ASSERT_TRUE(decode(&ev, { 0xe0, 0x00, 0x40 }));
    // The low seven bits come first: 0x00 + 0x40 * 128 = 8192. Likewise 0x7f + 0x01 * 128 = 255
    // below.
    EXPECT_EQ(ev.value, 8192);
    ASSERT_TRUE(decode(&ev, { 0xf2, 0x7f, 0x01 }));
    EXPECT_EQ(ev.type, 0xf2);
    EXPECT_EQ(ev.value, 255);

    ASSERT_TRUE(decode(&ev, { 0xf1, 0x25 }));
    // One data byte carries both fields: 0x25 has 2 in its upper bits and 5 in its lower four.
    EXPECT_EQ(ev.mtc_type, 2);
    EXPECT_EQ(ev.mtc_value, 5);

    ASSERT_TRUE(decode(&ev, { 0xf8 }));
    EXPECT_EQ(ev.type, 0xf8);
    EXPECT_EQ(ev.channel, 0);
    EXPECT_EQ(ev.param1, 0);
    EXPECT_EQ(ev.param2, 0);

    // Bytes after a complete message are not part of it.
    ASSERT_TRUE(decode(&ev, { 0xc5, 0x07, 0x90 }));
    EXPECT_EQ(ev.param1, 7);
}

TEST(Midi, MalformedBytesDoNotDecode)
{
    // Data bytes must stay below 0x80, so a status byte in their place fails the message. System
    // exclusive is refused even when it is complete.
    static const bytes_t bad[] =
    {
        {},                                     // empty event
        { 0x3c }, { 0x00, 0x00, 0x00 },         // data byte first
        { 0xf0, 0x01, 0xf7 }, { 0xf4 }, { 0xf5 }, { 0xf9 }, { 0xfd },
        { 0x93, 0x80, 0x10 }, { 0x93, 0x10, 0x80 }, { 0xc0, 0x90 },
        { 0xe0, 0x00, 0xff }, { 0xf1, 0x80 }, { 0xf2, 0x80, 0x00 }, { 0xf3, 0xf8 },
        // Cut short by the event's length.
        { 0x93 }, { 0x93, 0x3c }, { 0xc5 }, { 0xe0, 0x00 }, { 0xf1 }, { 0xf2, 0x00 }, { 0xf3 },
    };
    for (const bytes_t &m: bad)
    {
        midi_event_t ev;
        EXPECT_FALSE(decode(&ev, m)) << (m.empty() ? -1 : int(m[0]));
    }
    midi_event_t ev;
    EXPECT_FALSE(decode_midi_message(&ev, nullptr, 3));
}

TEST(Midi, EncodeRefusesOutOfRange)
{
    // The size is the expected number of encoded bytes, with 0 for a refused event.
    static const struct { midi_event_t ev; size_t size; } cases[] =
    {
        { event(0x90, 16, 60, 100), 0 },
        { event(0x90, 15, 0x80, 100), 0 },
        { event(0x90, 15, 60, 0x80), 0 },
        { event(0xc0, 16, 1, 0), 0 },
        { event(0xc0, 0, 0x80, 0), 0 },
        { event(0xd0, 0, 0x7f, 0xff), 2 },      // the unused byte is ignored
        { event(0xf0, 0, 0, 0), 0 },
        { event(0xf3, 0, 0x80, 0), 0 },
        { event(0xf4, 0, 0, 0), 0 },
        { event(0x93, 0, 60, 100), 0 },         // channel bits in the type
        { event(0x7f, 0, 0, 0), 0 },
        { event(0xfe, 9, 0, 0), 1 },
    };
    for (const auto &c: cases)
        EXPECT_EQ(encode(c.ev).size(), c.size) << std::hex << int(c.ev.type);

    midi_event_t bend = event(0xe0, 0, 0, 0);
    // The largest 14-bit value: 0x3fff splits into 0x7f and 0x7f. One more needs a fifteenth bit
    // and is refused, not wrapped to zero.
    bend.value = 0x3fff;
    EXPECT_EQ(encode(bend), (bytes_t{ 0xe0, 0x7f, 0x7f }));
    bend.value = 0x4000;
    EXPECT_TRUE(encode(bend).empty());

    midi_event_t pos = event(0xf2, 0, 0, 0);
    pos.value = 0x4000;
    EXPECT_TRUE(encode(pos).empty());

    midi_event_t mtc = event(0xf1, 0, 0, 0);
    // The type has three bits and the value four, so 7 and 15 are the last that fit: 7 * 16 + 15 =
    // 0x7f.
    mtc.mtc_type = 8;
    EXPECT_TRUE(encode(mtc).empty());
    mtc.mtc_type = 7;
    mtc.mtc_value = 16;
    EXPECT_TRUE(encode(mtc).empty());
    mtc.mtc_value = 15;
    EXPECT_EQ(encode(mtc), (bytes_t{ 0xf1, 0x7f }));
}

TEST(Midi, BufferHoldsAtMost1024)
{
    midi_t *buf = new midi_t();
    EXPECT_EQ(buf->count, 0u);
    midi_event_t ev = event(0x90, 1, 60, 100);
    for (uint32_t i = 0; i < MIDI_EVENTS_MAX; ++i)
    {
        ev.timestamp = i;
        ASSERT_TRUE(buf->push(ev));
    }
    // A full buffer refuses the event and keeps its contents: the count stays at 1024 and the last
    // slot still holds timestamp 1023. This call uses the pointer form of push, the loop the
    // reference form.
    EXPECT_FALSE(buf->push(&ev));
    EXPECT_EQ(buf->count, 1024u);
    EXPECT_EQ(buf->events[1023].timestamp, 1023u);
    buf->clear();
    EXPECT_EQ(buf->count, 0u);
    EXPECT_TRUE(buf->push(ev));
    delete buf;
}
