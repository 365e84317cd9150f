/*
 * Converts between raw MIDI bytes and event structures, one message at a time. Both directions
 * take the message length from the same status table, so they agree on which messages are
 * supported. Decoding checks status, length and data bytes before it touches the event; encoding
 * checks the event's fields before it writes a byte. Failure is reported as false or as a size of
 * 0.
 */
#include <core/midi.h>

namespace urx
{
    static inline bool is_data(uint8_t b)
    {
        return b < 0x80;
    }

    // Bytes a message takes, status byte included; 0 for status bytes
    // that start no supported message (data bytes, system exclusive,
    // undefined system codes).
    static size_t message_size(uint8_t status)
    {
        if (status < 0x80)
            return 0;
        // Channel messages carry the channel in the low four bits, so those are masked off here.
        // System messages all mask to 0xf0, match nothing and go on to the second switch with the
        // full byte.
        switch (status & 0xf0)
        {
            case MIDI_MSG_NOTE_OFF:
            case MIDI_MSG_NOTE_ON:
            case MIDI_MSG_NOTE_PRESSURE:
            case MIDI_MSG_NOTE_CONTROLLER:
            case MIDI_MSG_PITCH_BEND:
                return 3;
            case MIDI_MSG_PROGRAM_CHANGE:
            case MIDI_MSG_CHANNEL_PRESSURE:
                return 2;
            default:
                break;
        }
        switch (status)
        {
            case MIDI_MSG_MTC_QUARTER:
            case MIDI_MSG_SONG_SELECT:
                return 2;
            case MIDI_MSG_SONG_POS:
                return 3;
            case MIDI_MSG_TUNE_REQUEST:
            case MIDI_MSG_END_EXCLUSIVE:
            case MIDI_MSG_CLOCK:
            case MIDI_MSG_START:
            case MIDI_MSG_CONTINUE:
            case MIDI_MSG_STOP:
            case MIDI_MSG_ACTIVE_SENSING:
            case MIDI_MSG_RESET:
                return 1;
            default:
                return 0;
        }
    }

    bool decode_midi_message(midi_event_t *ev, const uint8_t *bytes, size_t size)
    {
        if ((bytes == nullptr) || (size < 1))
            return false;
        const uint8_t s = bytes[0];
        const size_t  n = message_size(s);
        // A message cut short by its event is skipped, not read past.
        if ((n == 0) || (size < n))
            return false;
        // A byte of 0x80 or more inside the message is a new status, so the message is incomplete.
        // Bytes after the first n are ignored.
        for (size_t i = 1; i < n; ++i)
            if (!is_data(bytes[i]))
                return false;

        // Cleared first, so that messages with fewer than two data bytes leave the unused
        // parameters at 0.
        ev->timestamp = 0;
        ev->param1    = 0;
        ev->param2    = 0;
        // 0x93 splits into type 0x90 and channel 3; from 0xf0 upwards the low bits are part of the
        // type.
        if (s < 0xf0)
        {
            ev->type    = s & 0xf0;
            ev->channel = s & 0x0f;
        }
        else
        {
            ev->type    = s;
            ev->channel = 0;
        }

        switch (ev->type)
        {
            case MIDI_MSG_PITCH_BEND:
            case MIDI_MSG_SONG_POS:
                // Fourteen bits arrive low part first: 0x00, 0x40 gives 64 * 128 = 8192.
                ev->value = uint16_t(bytes[1] | (bytes[2] << 7));
                break;
            case MIDI_MSG_MTC_QUARTER:
                // 0x35 gives type 3 and value 5; the data byte check keeps the type at 7 or below.
                ev->mtc_type  = bytes[1] >> 4;
                ev->mtc_value = bytes[1] & 0x0f;
                break;
            default:
                if (n > 1)
                    ev->param1 = bytes[1];
                if (n > 2)
                    ev->param2 = bytes[2];
                break;
        }
        return true;
    }

    // The status byte of an event; 0 when its type or channel is invalid.
    static uint8_t status_byte(const midi_event_t *ev)
    {
        if (ev->type < 0x80)
            return 0;
        if (ev->type >= 0xf0)
            return ev->type;
        // Low bits in a channel message type would mix with the channel when the two are joined.
        if (((ev->type & 0x0f) != 0) || (ev->channel > 0x0f))
            return 0;
        return uint8_t(ev->type | ev->channel);
    }

    size_t encoded_midi_message_size(const midi_event_t *ev)
    {
        // An invalid status byte is 0, for which the size is 0 as well, so bad types fail without
        // a separate test.
        const size_t n = message_size(status_byte(ev));
        bool         valid;
        switch (ev->type)
        {
            case MIDI_MSG_PITCH_BEND:
            case MIDI_MSG_SONG_POS:
                // Two data bytes hold 14 bits, so 16383 is the largest value.
                valid = ev->value <= 0x3fff;
                break;
            case MIDI_MSG_MTC_QUARTER:
                valid = (ev->mtc_type <= 7) && (ev->mtc_value <= 0x0f);
                break;
            default:
                // Parameters the message does not send are not checked.
                valid = ((n < 2) || is_data(ev->param1)) && ((n < 3) || is_data(ev->param2));
                break;
        }
        return (valid) ? n : 0;
    }

    size_t encode_midi_message(const midi_event_t *ev, uint8_t *bytes)
    {
        // The buffer needs room for this many bytes, at most 3; callers can ask for the size
        // beforehand. Nothing is written when it is 0.
        const size_t n = encoded_midi_message_size(ev);
        if (n == 0)
            return 0;

        switch (ev->type)
        {
            case MIDI_MSG_PITCH_BEND:
            case MIDI_MSG_SONG_POS:
                // Reverses the decoder: 8192 is written as 0x00, 0x40.
                bytes[1] = ev->value & 0x7f;
                bytes[2] = ev->value >> 7;
                break;
            case MIDI_MSG_MTC_QUARTER:
                bytes[1] = uint8_t((ev->mtc_type << 4) | ev->mtc_value);
                break;
            default:
                if (n > 1)
                    bytes[1] = ev->param1;
                if (n > 2)
                    bytes[2] = ev->param2;
                break;
        }
        bytes[0] = status_byte(ev);
        return n;
    }
}
