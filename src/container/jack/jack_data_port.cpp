/*
 * Connects a plugin's audio or MIDI port to a JACK port. init() registers it, and each cycle
 * pre_process fetches JACK's buffer and post_process drops it again. Audio is used directly in
 * that buffer, while MIDI passes through a midi_t queue: inputs are decoded into it before
 * processing, outputs are encoded from it afterwards.
 */
#include <container/jack/jack_data_port.h>

#include <new>
#include <stdio.h>
#include <jack/midiport.h>

#include <container/jack/jack_wrapper.h>

namespace urx
{
    JACKDataPort::JACKDataPort(const port_t *meta, JACKWrapper *wrapper):
        JACKPort(meta, wrapper),
        port(nullptr),
        buffer(nullptr),
        midi(nullptr)
    {
    }

    JACKDataPort::~JACKDataPort()
    {
        destroy();
    }

    status_t JACKDataPort::init()
    {
        const char *type;
        if (meta->role == ROLE_AUDIO)
            type = JACK_DEFAULT_AUDIO_TYPE;
        else if (meta->role == ROLE_MIDI)
        {
            // The presence of this queue is what marks a MIDI port in the other methods.
            midi = new (std::nothrow) midi_t();
            if (midi == nullptr)
                return STATUS_NO_MEM;
            type = JACK_DEFAULT_MIDI_TYPE;
        }
        else
            return STATUS_BAD_FORMAT;

        jack_client_t *client = wrapper->client();
        if (client == nullptr)
        {
            delete midi;
            midi = nullptr;
            return STATUS_JACK_FAILED;
        }

        const unsigned long flags = (meta->flags & FLAG_OUTPUT) ? JackPortIsOutput : JackPortIsInput;
        port                      = jack_port_register(client, meta->id, type, flags, 0);
        // When registration fails, the MIDI queue stays allocated until destroy() runs.
        return (port != nullptr) ? STATUS_OK : STATUS_UNKNOWN_ERR;
    }

    void JACKDataPort::destroy()
    {
        if (port != nullptr)
        {
            // Closing the client has already taken its ports away.
            jack_client_t *client = (wrapper != nullptr) ? wrapper->client() : nullptr;
            if (client != nullptr)
                jack_port_unregister(client, port);
            port = nullptr;
        }
        buffer = nullptr;
        delete midi;
        midi = nullptr;
    }

    void *JACKDataPort::getBuffer()
    {
        // A MIDI port hands out its queue, not the raw JACK buffer. An audio port returns null
        // outside the span from pre_process to post_process.
        return (midi != nullptr) ? midi : buffer;
    }

    bool JACKDataPort::pre_process(size_t samples)
    {
        // JACK may give another address in each cycle, so the pointer is fetched anew and not
        // kept.
        buffer = (port != nullptr) ? jack_port_get_buffer(port, jack_nframes_t(samples)) : nullptr;
        if ((midi != nullptr) && (!(meta->flags & FLAG_OUTPUT)))
            read_midi();
        return false;
    }

    void JACKDataPort::post_process(size_t)
    {
        if ((midi != nullptr) && (meta->flags & FLAG_OUTPUT) && (buffer != nullptr))
            write_midi();
        buffer = nullptr;
    }

    void JACKDataPort::read_midi()
    {
        // Cleared before the buffer check, so that a cycle without a buffer does not replay the
        // events of the previous one.
        midi->clear();
        if (buffer == nullptr)
            return;

        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t i = 0; i < count; ++i)
        {
            jack_midi_event_t jev;
            if (jack_midi_event_get(&jev, buffer, i) != 0)
            {
                fprintf(stderr, "[WRN] Could not fetch MIDI event #%d from JACK port\n", int(i));
                continue;
            }

            midi_event_t ev;
            if (!decode_midi_message(&ev, jev.buffer, jev.size))
            {
                fprintf(stderr, "[WRN] Could not decode MIDI event #%d at timestamp %d from JACK port\n",
                        int(i), int(jev.time));
                continue;
            }
            // JACK's time is a frame offset within the current cycle; write_midi hands timestamps
            // back in the same unit.
            ev.timestamp = jev.time;
            if (!midi->push(ev))
                fprintf(stderr, "[WRN] Could not append MIDI event #%d at timestamp %d due to buffer overflow\n",
                        int(i), int(jev.time));
        }
    }

    void JACKDataPort::write_midi()
    {
        // JACK wants an output buffer cleared in every cycle before events are reserved, even when
        // the queue is empty.
        jack_midi_clear_buffer(buffer);

        // Exchange sort by timestamp: JACK takes events in time order only.
        const size_t n = midi->count;
        // Timestamps 30, 10, 20 become 10, 30, 20 in the first pass and 10, 20, 30 in the second.
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                if (midi->events[j].timestamp < midi->events[i].timestamp)
                {
                    const midi_event_t tmp = midi->events[i];
                    midi->events[i]        = midi->events[j];
                    midi->events[j]        = tmp;
                }

        for (size_t i = 0; i < n; ++i)
        {
            const midi_event_t *ev   = &midi->events[i];
            const size_t        size = encoded_midi_message_size(ev);
            if (size == 0)
            {
                fprintf(stderr, "[WRN] Could not encode output MIDI message of type 0x%02x, timestamp=%d\n",
                        int(ev->type), int(ev->timestamp));
                continue;
            }
            // Reserves exactly the encoded size, which encode_midi_message then fills in place.
            // Null means that JACK refused the event, for instance for lack of room; the later
            // ones are still tried.
            jack_midi_data_t *data = jack_midi_event_reserve(buffer, ev->timestamp, size);
            if (data == nullptr)
            {
                fprintf(stderr, "[WRN] Could not write MIDI message of type 0x%02x, timestamp=%d to JACK output port\n",
                        int(ev->type), int(ev->timestamp));
                continue;
            }
            encode_midi_message(ev, data);
        }

        // Sent events must leave the queue, or the next cycle would send them again.
        midi->clear();
    }
}
