#ifndef URX_CONTAINER_JACK_JACK_DATA_PORT_H_
#define URX_CONTAINER_JACK_JACK_DATA_PORT_H_

#include <jack/jack.h>

#include <container/jack/jack_port.h>
#include <core/midi.h>

namespace urx
{
    // An audio or MIDI port of the plug-in: one JACK port named after the
    // port's id, an output when the port is one.
    class JACKDataPort: public JACKPort
    {
        private:
            jack_port_t *port;   // null until init()
            void        *buffer; // JACK's buffer of this cycle, or null
            midi_t      *midi;   // MIDI ports only

        public:
            // GTK thread.
            JACKDataPort(const port_t *meta, JACKWrapper *wrapper);
            virtual ~JACKDataPort() override;

        public:
            // GTK thread.
            virtual status_t init() override;
            virtual void     destroy() override;

            // Process thread: the midi_t of a MIDI port, else the cycle's
            // samples (null outside a cycle).
            virtual void *getBuffer() override;
            // Process thread: fetches the buffer; a MIDI input decodes the
            // cycle's events. Never reports a change.
            virtual bool pre_process(size_t samples) override;
            // Process thread: a MIDI output writes its events; the buffer is
            // forgotten.
            virtual void post_process(size_t samples) override;

        private:
            void read_midi();
            void write_midi();
    };
}

#endif // URX_CONTAINER_JACK_JACK_DATA_PORT_H_
