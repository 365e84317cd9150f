#ifndef URX_CONTAINER_JACK_JACK_PORT_H_
#define URX_CONTAINER_JACK_JACK_PORT_H_

#include <core/port.h>
#include <core/status.h>

namespace urx
{
    class JACKWrapper;

    // One port of the JACK host as the plug-in sees it. Audio and MIDI ports
    // are JACK ports; the others live only in this process and hand their
    // values to and from the editor-side mirrors.
    class JACKPort: public IPort
    {
        protected:
            JACKWrapper *wrapper;

        public:
            // GTK thread.
            JACKPort(const port_t *meta, JACKWrapper *wrapper);
            virtual ~JACKPort() override;

        public:
            // GTK thread (wrapper init): acquires the port's resources.
            virtual status_t init();
            // GTK thread (wrapper destroy): releases them.
            virtual void destroy();
    };
}

#endif // URX_CONTAINER_JACK_JACK_PORT_H_
