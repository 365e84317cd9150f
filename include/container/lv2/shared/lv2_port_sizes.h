#ifndef URX_CONTAINER_LV2_SHARED_LV2_PORT_SIZES_H_
#define URX_CONTAINER_LV2_SHARED_LV2_PORT_SIZES_H_

#include <stddef.h>

#include <metadata/port.h>

namespace urx
{
    // Any thread: bytes of atom buffer that the messages of a port list need,
    // a multiple of 512: room for every control and meter value, every path
    // and every port-set row, and for the meshes that travel in the asked
    // direction (input meshes with `in`, output meshes with `out`). A list
    // that starts with an entry without an id or a name gets 512.
    size_t lv2_all_port_sizes(const port_t *ports, bool in, bool out);
}

#endif // URX_CONTAINER_LV2_SHARED_LV2_PORT_SIZES_H_
