#ifndef URX_TOOLS_LV2TTL_PLUGIN_TURTLE_H_
#define URX_TOOLS_LV2TTL_PLUGIN_TURTLE_H_

#include <container/lv2/lv2_variants.h>

#include "turtle_writer.h"

// The Turtle of the bundle, read from the variants' metadata: the manifest
// names each plug-in with its binary and its description file, and the
// description declares every LV2 port in LV2 index order.

namespace urx
{
    namespace lv2ttl
    {
        // The prefixes every file of the bundle starts with.
        void write_prefixes(TurtleWriter &w);

        // The manifest entry of one variant.
        void write_manifest_entry(TurtleWriter &w, const lv2_variant_t &v, const char *binary,
                                  const char *description);

        // The description of one variant. False, with an "[ERR] " line, when
        // its metadata holds something a host would misread: a symbol that is
        // no identifier, a default outside the range.
        bool write_plugin(TurtleWriter &w, const lv2_variant_t &v);
    }
}

#endif // URX_TOOLS_LV2TTL_PLUGIN_TURTLE_H_
