#ifndef URX_CORE_MIDI_H_
#define URX_CORE_MIDI_H_

#include <stddef.h>
#include <stdint.h>

namespace urx
{
    // Message types: channel messages with the channel bits cleared, system
    // messages as their whole status byte.
    enum midi_message_t
    {
        MIDI_MSG_NOTE_OFF         = 0x80,
        MIDI_MSG_NOTE_ON          = 0x90,
        MIDI_MSG_NOTE_PRESSURE    = 0xA0,
        MIDI_MSG_NOTE_CONTROLLER  = 0xB0,
        MIDI_MSG_PROGRAM_CHANGE   = 0xC0,
        MIDI_MSG_CHANNEL_PRESSURE = 0xD0,
        MIDI_MSG_PITCH_BEND       = 0xE0,
        MIDI_MSG_SYSTEM_EXCLUSIVE = 0xF0,
        MIDI_MSG_MTC_QUARTER      = 0xF1,
        MIDI_MSG_SONG_POS         = 0xF2,
        MIDI_MSG_SONG_SELECT      = 0xF3,
        MIDI_MSG_TUNE_REQUEST     = 0xF6,
        MIDI_MSG_END_EXCLUSIVE    = 0xF7,
        MIDI_MSG_CLOCK            = 0xF8,
        MIDI_MSG_START            = 0xFA,
        MIDI_MSG_CONTINUE         = 0xFB,
        MIDI_MSG_STOP             = 0xFC,
        MIDI_MSG_ACTIVE_SENSING   = 0xFE,
        MIDI_MSG_RESET            = 0xFF
    };

    // One decoded MIDI message, 8 bytes.
    struct midi_event_t
    {
            uint32_t timestamp; // frame offset within the block
            uint8_t  type;
            uint8_t  channel; // 0 for system messages
            union
            {
                    struct
                    {
                            uint8_t param1;
                            uint8_t param2;
                    };
                    uint16_t value; // pitch bend and song position, 14 bits
                    struct
                    {
                            uint8_t mtc_type;  // 0..7
                            uint8_t mtc_value; // 0..15
                    };
            };
    };

    constexpr size_t MIDI_EVENTS_MAX = 1024;

    // Longest encoded message, in bytes.
    constexpr size_t MIDI_MESSAGE_MAX = 3;

    // The events of one MIDI port for one block; filled and read on the
    // audio thread.
    struct midi_t
    {
            size_t       count;
            midi_event_t events[MIDI_EVENTS_MAX];

            midi_t():
                count(0) {}

            // False, with nothing stored, when the buffer is full.
            bool push(const midi_event_t *ev)
            {
                if (count >= MIDI_EVENTS_MAX)
                    return false;
                events[count++] = *ev;
                return true;
            }
            bool push(const midi_event_t &ev) { return push(&ev); }
            void clear() { count = 0; }
    };

    // Any thread: decodes the message in the `size` bytes at `bytes`; the
    // timestamp is set to 0. False for a malformed message or one that the
    // size cuts short; ev is then undefined. Reads no byte past `size`.
    bool decode_midi_message(midi_event_t *ev, const uint8_t *bytes, size_t size);

    // Any thread: writes the message (at most MIDI_MESSAGE_MAX bytes) and
    // returns its size; 0 when the event cannot be encoded.
    size_t encode_midi_message(const midi_event_t *ev, uint8_t *bytes);

    // Any thread: what encode_midi_message() would return.
    size_t encoded_midi_message_size(const midi_event_t *ev);
}

#endif // URX_CORE_MIDI_H_
