/*
 * Carries MIDI between the host's atom sequences and the queues that the plug-in reads and writes.
 * On input, pre_process() decodes the host's sequence into the queue and post_process() empties it
 * at the end of the cycle. Output runs the other way round: pre_process() empties the queue, and
 * post_process() encodes what it holds by then into the host's buffer through the forge shared in
 * ext. So neither queue keeps events from one cycle to the next.
 */
#include <container/lv2/lv2_midi_ports.h>

#include <stdio.h>

#include <container/lv2/shared/lv2_atom_reader.h>
#include <container/lv2/shared/lv2_forge.h>

namespace urx
{
    LV2MidiInputPort::LV2MidiInputPort(const port_t *meta, LV2Extensions *ext):
        LV2RawPort(meta, ext)
    {
    }

    void *LV2MidiInputPort::getBuffer()
    {
        return &queue;
    }

    bool LV2MidiInputPort::pre_process(size_t)
    {
        if (data == nullptr)
            return false;

        // The audio thread reports an overflow once per cycle, not per event.
        bool              reported = false;
        lv2_atom_cursor_t c;
        lv2_sequence_begin(&c, static_cast<const LV2_Atom_Sequence *>(data), ext->forge.Sequence);
        for (const LV2_Atom_Event *ev = lv2_sequence_next(&c); ev != nullptr; ev = lv2_sequence_next(&c))
        {
            if (ev->body.type != ext->urid_midi_event)
                continue;

            // A malformed event is skipped, not the rest of the cycle: a
            // note-off after it must still arrive.
            midi_event_t me;
            // The MIDI bytes follow the atom header directly, so one step past the body is the
            // first status byte, and body.size counts the payload alone.
            if (!decode_midi_message(&me, reinterpret_cast<const uint8_t *>(&ev->body + 1), ev->body.size))
                continue;
            me.timestamp = uint32_t(ev->time.frames);
            if ((!queue.push(me)) && (!reported))
            {
                fprintf(stderr, "[ERR] MIDI event queue overflow\n");
                reported = true;
            }
        }
        return false;
    }

    void LV2MidiInputPort::post_process(size_t)
    {
        queue.clear();
    }

    LV2MidiOutputPort::LV2MidiOutputPort(const port_t *meta, LV2Extensions *ext):
        LV2RawPort(meta, ext)
    {
    }

    void *LV2MidiOutputPort::getBuffer()
    {
        return &queue;
    }

    bool LV2MidiOutputPort::pre_process(size_t)
    {
        queue.clear();
        return false;
    }

    // Writes time stamp, atom header and bytes as one unit. A 3-byte note-on takes 8 + 8 + 3
    // bytes, padded to 24. If any part does not fit, the forge goes back to the mark, so the
    // sequence never ends in half an event.
    bool LV2MidiOutputPort::write_event(const midi_event_t *ev, const uint8_t *bytes, size_t size)
    {
        LV2_Atom_Forge  *forge = &ext->forge;
        lv2_forge_mark_t mark;
        lv2_forge_mark(forge, &mark);
        if ((lv2_atom_forge_frame_time(forge, ev->timestamp) != 0) &&
            (lv2_atom_forge_atom(forge, uint32_t(size), ext->urid_midi_event) != 0) &&
            (lv2_forge_ok(forge, lv2_atom_forge_write(forge, bytes, uint32_t(size)))))
            return true;
        lv2_forge_rewind(forge, &mark);
        return false;
    }

    void LV2MidiOutputPort::post_process(size_t)
    {
        if (data == nullptr)
            return;

        LV2_Atom_Forge      *forge = &ext->forge;
        LV2_Atom_Forge_Frame frame;
        if (lv2_forge_begin_sequence(forge, &frame, static_cast<LV2_Atom_Sequence *>(data)))
        {
            bool reported = false;
            for (size_t i = 0; i < queue.count; ++i)
            {
                const midi_event_t *ev = &queue.events[i];
                uint8_t             bytes[MIDI_MESSAGE_MAX];
                const size_t        size = encode_midi_message(ev, bytes);
                if (size == 0)
                {
                    if (!reported)
                        fprintf(stderr, "[ERR] Tried to serialize invalid MIDI event\n");
                    reported = true;
                    continue;
                }
                // The buffer is full: this event and the ones after it are dropped, since the
                // queue is cleared below in any case.
                if (!write_event(ev, bytes, size))
                    break;
            }
            // Also reached after the break, so the events that did fit still form a closed
            // sequence.
            lv2_atom_forge_pop(forge, &frame);
        }
        queue.clear();
    }
}
