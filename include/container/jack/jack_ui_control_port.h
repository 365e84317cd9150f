#ifndef URX_CONTAINER_JACK_JACK_UI_CONTROL_PORT_H_
#define URX_CONTAINER_JACK_JACK_UI_CONTROL_PORT_H_

#include <container/jack/jack_control_port.h>
#include <container/jack/jack_ui_port.h>

namespace urx
{
    // A control as the editor sees it: a new value goes straight into the
    // processing side's pending value. GTK thread.
    class JACKUIControlPort: public JACKUIPort
    {
        private:
            float value;

        public:
            explicit JACKUIControlPort(JACKControlPort *port);

        public:
            virtual float getValue() override;
            // Limited to the port's range.
            virtual void setValue(float v) override;
            // One float: kept as it is here, limited for the processing side.
            virtual void write(const void *data, size_t size) override;
    };
}

#endif // URX_CONTAINER_JACK_JACK_UI_CONTROL_PORT_H_
