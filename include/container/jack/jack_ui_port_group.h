#ifndef URX_CONTAINER_JACK_JACK_UI_PORT_GROUP_H_
#define URX_CONTAINER_JACK_JACK_UI_PORT_GROUP_H_

#include <container/jack/jack_port_group.h>
#include <container/jack/jack_ui_port.h>

namespace urx
{
    // A port-set selector as the editor sees it: reads and writes the
    // selector directly. GTK thread.
    class JACKUIPortGroup: public JACKUIPort
    {
        private:
            JACKPortGroup *group;

        public:
            explicit JACKUIPortGroup(JACKPortGroup *port);

        public:
            virtual float getValue() override;
            virtual void  setValue(float v) override;
    };
}

#endif // URX_CONTAINER_JACK_JACK_UI_PORT_GROUP_H_
