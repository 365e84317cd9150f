#ifndef URX_CONTAINER_VST_VST_MIDI_PORTS_H_
#define URX_CONTAINER_VST_VST_MIDI_PORTS_H_

#include <container/vst/vst_port.h>
#include <core/midi.h>

namespace urx
{
    // MIDI input: the events of the host's event lists of this cycle.
    class VSTMidiInputPort: public VSTPort
    {
        protected:
            midi_t queue;

        public:
            // Host thread.
            VSTMidiInputPort(const port_t *meta, AEffect *effect, vst_host_callback_t master);

        public:
            // Audio thread.
            virtual void *getBuffer() override;
            virtual void  post_process(size_t samples) override;
            // Audio thread: the MIDI events of a host event list, in order; a
            // malformed message ends the walk.
            void receive(const VstEvents *events);
    };

    // MIDI output: the plug-in's events go to the host after processing.
    class VSTMidiOutputPort: public VSTPort
    {
        protected:
            // A host event list with room for every event of the queue.
            struct event_list_t
            {
                    VstEvents head;
                    VstEvent *more[MIDI_EVENTS_MAX];
            };

        protected:
            midi_t       queue;
            event_list_t list;
            VstMidiEvent records[MIDI_EVENTS_MAX];

        public:
            // Host thread.
            VSTMidiOutputPort(const port_t *meta, AEffect *effect, vst_host_callback_t master);

        public:
            // Audio thread.
            virtual void *getBuffer() override;
            virtual void  post_process(size_t samples) override;
    };
}

#endif // URX_CONTAINER_VST_VST_MIDI_PORTS_H_
