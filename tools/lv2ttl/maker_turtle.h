#ifndef URX_TOOLS_LV2TTL_MAKER_TURTLE_H_
#define URX_TOOLS_LV2TTL_MAKER_TURTLE_H_

#include <metadata/plugin_metadata.h>

#include "turtle_writer.h"

// Who made a plug-in and which release it is, as hosts show them beside its
// name.

namespace urx
{
    namespace lv2ttl
    {
        // Inside the plug-in's description: the developer record as its
        // maintainer (name, and nick, mail and homepage where given) and the
        // minor and micro numbers of the packed version; the major number
        // is the URI's.
        void write_maker(TurtleWriter &w, const plugin_metadata_t *m);
    }
}

#endif // URX_TOOLS_LV2TTL_MAKER_TURTLE_H_
