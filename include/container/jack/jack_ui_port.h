#ifndef URX_CONTAINER_JACK_JACK_UI_PORT_H_
#define URX_CONTAINER_JACK_JACK_UI_PORT_H_

#include <container/jack/jack_port.h>
#include <ui/ui_port.h>

namespace urx
{
    // A port as the editor sees it, mirroring one processing-side port of
    // the same process. Everything here runs on the GTK thread.
    class JACKUIPort: public IUIPort
    {
        protected:
            JACKPort *port;

        public:
            explicit JACKUIPort(JACKPort *port);
            virtual ~JACKUIPort() override;

        public:
            // Takes the processing side's state into the mirror; true when
            // it changed.
            virtual bool sync();
            // Nothing here; no mirror of this host needs it.
            virtual void resync();
    };
}

#endif // URX_CONTAINER_JACK_JACK_UI_PORT_H_
