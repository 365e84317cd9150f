#ifndef URX_CONTAINER_LV2_LV2_MIDI_PORTS_H_
#define URX_CONTAINER_LV2_LV2_MIDI_PORTS_H_

#include <stddef.h>

#include <container/lv2/lv2_audio_port.h>
#include <core/midi.h>

namespace urx
{
    // MIDI input: the host's atom sequence decoded into the plug-in's event
    // buffer before processing. At most MIDI_EVENTS_MAX events per cycle.
    class LV2MidiInputPort: public LV2RawPort
    {
        protected:
            midi_t queue;

        public:
            // Host thread.
            LV2MidiInputPort(const port_t *meta, LV2Extensions *ext);

        public:
            // Audio thread.
            virtual void *getBuffer() override;
            virtual bool  pre_process(size_t samples) override;
            virtual void  post_process(size_t samples) override;
    };

    // MIDI output: the events the plug-in queued, encoded into the host's
    // atom sequence after processing; what does not fit is lost.
    class LV2MidiOutputPort: public LV2RawPort
    {
        protected:
            midi_t queue;

        public:
            // Host thread.
            LV2MidiOutputPort(const port_t *meta, LV2Extensions *ext);

        public:
            // Audio thread.
            virtual void *getBuffer() override;
            virtual bool  pre_process(size_t samples) override;
            virtual void  post_process(size_t samples) override;

        private:
            // False when the event did not fit; nothing of it is left.
            bool write_event(const midi_event_t *ev, const uint8_t *bytes, size_t size);
    };
}

#endif // URX_CONTAINER_LV2_LV2_MIDI_PORTS_H_
