#ifndef URX_PLUGINS_PLUGIN_FACTORY_H_
#define URX_PLUGINS_PLUGIN_FACTORY_H_

#include <stddef.h>

#include <core/plugin.h>
#include <metadata/plugin_metadata.h>

// The variants every adapter can construct, in the fixed order in which the
// adapters search them: mono, stereo, left/right, mid/side, then the same
// four with an external sidechain.

namespace urx
{
    struct plugin_factory_t
    {
        const plugin_metadata_t    *metadata;
        plugin_t                 *(*create)();  // null when allocation fails
    };

    extern const plugin_factory_t   plugin_factories[];
    extern const size_t             plugin_factories_count;
}

#endif // URX_PLUGINS_PLUGIN_FACTORY_H_
