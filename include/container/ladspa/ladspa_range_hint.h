#ifndef URX_CONTAINER_LADSPA_LADSPA_RANGE_HINT_H_
#define URX_CONTAINER_LADSPA_LADSPA_RANGE_HINT_H_

#include <ladspa.h>
#include <metadata/port.h>

namespace urx
{
    // Any thread: the LADSPA bounds, scale and default of a port, from its
    // unit, flags, bounds and default value.
    LADSPA_PortRangeHint ladspa_range_hint(const port_t *p);
}

#endif // URX_CONTAINER_LADSPA_LADSPA_RANGE_HINT_H_
