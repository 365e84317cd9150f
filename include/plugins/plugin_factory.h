#ifndef URX_PLUGINS_PLUGIN_FACTORY_H_
#define URX_PLUGINS_PLUGIN_FACTORY_H_

#include <stddef.h>

#include <core/plugin.h>
#include <metadata/plugin_metadata.h>

// The variants every adapter can construct, in the fixed order in which the
// adapters search them (metadata/variants.def).

namespace urx
{
    struct plugin_factory_t
    {
            const plugin_metadata_t *metadata;
            plugin_t *(*create)(); // null when allocation fails
    };

    // The position of each variant in plugin_factories.
    enum plugin_variant_t
    {
#define URX_VARIANT(name, sidechain, mode) \
    VARIANT_##name,
#include <metadata/variants.def>
#undef URX_VARIANT
        VARIANTS_COUNT
    };

    extern const plugin_factory_t plugin_factories[];
    extern const size_t           plugin_factories_count;
}

#endif // URX_PLUGINS_PLUGIN_FACTORY_H_
