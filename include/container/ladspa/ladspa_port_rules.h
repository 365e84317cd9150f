#ifndef URX_CONTAINER_LADSPA_LADSPA_PORT_RULES_H_
#define URX_CONTAINER_LADSPA_LADSPA_PORT_RULES_H_

#include <metadata/port.h>

// Which entries of a port list the host sees. The descriptor and the
// instance both walk the list (walk_ports, port sets skipped) with these
// rules, so a LADSPA port index is the same position on both sides.

namespace urx
{
    // Mesh and editor-communication ports serve only an editor, which LADSPA
    // has not; the plug-in still gets a placeholder for them.
    inline bool ladspa_is_placeholder(const port_t *p)
    {
        return (p->role == ROLE_UI) || (p->role == ROLE_MESH);
    }

    // A port set has no LADSPA form: neither the host nor the plug-in gets
    // a port for it.
    inline bool ladspa_is_host_port(const port_t *p)
    {
        return (!ladspa_is_placeholder(p)) && (p->role != ROLE_PORT_SET);
    }
}

#endif // URX_CONTAINER_LADSPA_LADSPA_PORT_RULES_H_
