#ifndef URX_TOOLS_LV2TTL_PORT_GROUP_TURTLE_H_
#define URX_TOOLS_LV2TTL_PORT_GROUP_TURTLE_H_

#include <container/lv2/lv2_variants.h>

#include "turtle_writer.h"

// The variants' channel groupings as LV2 port groups: hosts learn from them
// which inputs form the main input, which the sidechain and which channel
// each port carries, so they connect a sidechain to a sidechain bus and not
// to the track.

namespace urx
{
    namespace lv2ttl
    {
        // One resource per port group of the variant, written before the
        // plug-in that refers to them. False, with an "[ERR] " line, for a
        // group type LV2 has no class for.
        bool write_port_groups(TurtleWriter &w, const lv2_variant_t &v);

        // Inside an lv2:port entry: the group that holds the port, its
        // channel within the group and, in a sidechain group, the property
        // that keeps hosts from taking it for a main input. Nothing for a
        // port outside every group. False, with an "[ERR] " line, for a role
        // LV2 has no channel for.
        bool write_port_group_membership(TurtleWriter &w, const lv2_variant_t &v, const port_t *p);
    }
}

#endif // URX_TOOLS_LV2TTL_PORT_GROUP_TURTLE_H_
