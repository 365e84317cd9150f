/*
 * Keeps no copy of the selected row: both calls go straight to the processing-side port group.
 */
#include <container/jack/jack_ui_port_group.h>

namespace urx
{
    JACKUIPortGroup::JACKUIPortGroup(JACKPortGroup *port):
        JACKUIPort(port),
        group(port)
    {
    }

    float JACKUIPortGroup::getValue()
    {
        return group->getValue();
    }

    void JACKUIPortGroup::setValue(float v)
    {
        group->setValue(v);
    }
}
