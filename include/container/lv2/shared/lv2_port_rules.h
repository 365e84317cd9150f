#ifndef URX_CONTAINER_LV2_SHARED_LV2_PORT_RULES_H_
#define URX_CONTAINER_LV2_SHARED_LV2_PORT_RULES_H_

#include <metadata/port.h>

// Which ports of a variant's port list the host sees as LV2 ports. The
// processing library, the UI library and the Turtle generator number the
// ports with this one rule, so an LV2 port index means the same port in all
// three: the top-level audio, control, meter and MIDI ports in list order are
// 0 to N - 1, then come in_ui (N), out_ui (N + 1) and out_latency (N + 2).

namespace urx
{
    // Any thread: true for a top-level entry that gets an LV2 port index.
    inline bool lv2_has_port_index(const port_t *p)
    {
        switch (p->role)
        {
            case ROLE_AUDIO:
            case ROLE_CONTROL:
            case ROLE_METER:
            case ROLE_MIDI:
                return true;
            default:
                return false;
        }
    }
}

#endif // URX_CONTAINER_LV2_SHARED_LV2_PORT_RULES_H_
