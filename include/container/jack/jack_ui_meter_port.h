#ifndef URX_CONTAINER_JACK_JACK_UI_METER_PORT_H_
#define URX_CONTAINER_JACK_JACK_UI_METER_PORT_H_

#include <container/jack/jack_meter_port.h>
#include <container/jack/jack_ui_port.h>

namespace urx
{
    // A meter as the editor sees it, refreshed by the window's timer. GTK
    // thread.
    class JACKUIMeterPort: public JACKUIPort
    {
        private:
            float value;

        public:
            explicit JACKUIMeterPort(JACKMeterPort *port);

        public:
            virtual float getValue() override;
            // A peak meter takes the peak and restarts it.
            virtual bool sync() override;
    };
}

#endif // URX_CONTAINER_JACK_JACK_UI_METER_PORT_H_
