/*
 * Carries MIDI between the host's event lists and the queues that the ports hand out as their
 * buffers. On the input side receive() fills the queue and post_process() empties it after the
 * cycle. On the output side the queue fills during the cycle, and post_process() turns it into one
 * host event list, sends it and empties the queue.
 */
#include <container/vst/vst_midi_ports.h>

#include <stdio.h>
#include <string.h>

namespace urx
{
    VSTMidiInputPort::VSTMidiInputPort(const port_t *meta, AEffect *effect, vst_host_callback_t master):
        VSTPort(meta, effect, master)
    {
    }

    void *VSTMidiInputPort::getBuffer()
    {
        return &queue;
    }

    void VSTMidiInputPort::post_process(size_t)
    {
        // Without this the next cycle would get the same events again.
        queue.clear();
    }

    void VSTMidiInputPort::receive(const VstEvents *events)
    {
        // The list holds numEvents pointers from events[0] on.
        VstEvent * const *list = events->events;
        for (int32_t i = 0; i < events->numEvents; ++i)
        {
            const VstEvent *ev = list[i];
            if ((ev == nullptr) || (ev->type != VST_EVENT_MIDI))
                continue;

            const VstMidiEvent *mev = reinterpret_cast<const VstMidiEvent *>(ev);
            midi_event_t        me;
            if (!decode_midi_message(&me, reinterpret_cast<const uint8_t *>(mev->midiData), sizeof(mev->midiData)))
                return;
            // A negative offset would wrap to a huge unsigned time; -3 becomes 0.
            me.timestamp = (mev->deltaFrames > 0) ? uint32_t(mev->deltaFrames) : 0;
            // An event the queue has no room for is dropped, and the loop goes on.
            if (!queue.push(me))
                fprintf(stderr, "[ERR] MIDI event queue overflow\n");
        }
    }

    VSTMidiOutputPort::VSTMidiOutputPort(const port_t *meta, AEffect *effect, vst_host_callback_t master):
        VSTPort(meta, effect, master)
    {
        memset(&list, 0, sizeof(list));
        memset(records, 0, sizeof(records));
    }

    void *VSTMidiOutputPort::getBuffer()
    {
        return &queue;
    }

    void VSTMidiOutputPort::post_process(size_t)
    {
        if (queue.count == 0)
            return;

        // The list's pointers continue past the two it declares.
        VstEvent **slots    = list.head.events;
        list.head.numEvents = 0;
        for (size_t i = 0; i < queue.count; ++i)
        {
            const midi_event_t *me  = &queue.events[i];
            // The record is picked by the number of events encoded so far, so a refused event
            // leaves no gap: if the second of three fails, the third goes into records[1].
            VstMidiEvent       *rec = &records[list.head.numEvents];
            memset(rec, 0, sizeof(*rec));
            if (encode_midi_message(me, reinterpret_cast<uint8_t *>(rec->midiData)) == 0)
            {
                fprintf(stderr, "[ERR] Tried to serialize invalid MIDI event\n");
                continue;
            }
            rec->type                    = VST_EVENT_MIDI;
            rec->byteSize                = sizeof(VstMidiEvent);
            rec->deltaFrames             = int32_t(me->timestamp);
            slots[list.head.numEvents++] = reinterpret_cast<VstEvent *>(rec);
        }

        // The host is called once for the whole list, and not at all when no event could be
        // encoded.
        if ((list.head.numEvents > 0) && (master != nullptr))
            master(effect, VST_HOST_PROCESS_EVENTS, 0, 0, &list.head, 0.0f);
        list.head.numEvents = 0;
        queue.clear();
    }
}
