#ifndef URX_METADATA_SHARED_PORTS_H_
#define URX_METADATA_SHARED_PORTS_H_

#include <metadata/port.h>

namespace urx
{
    // The LV2 atom input and output ports, a terminated list.
    extern const port_t lv2_atom_ports[];
    // The latency output that the LV2 adapter adds (the LADSPA adapter
    // adds its own "latency" port).
    extern const port_t lv2_latency_port;
}

#endif // URX_METADATA_SHARED_PORTS_H_
