/*
 * Builds the table of plugin factories: each entry made from variants.def pairs a variant's
 * metadata with a function that creates the plugin, or returns null without memory.
 */
#include <plugins/plugin_factory.h>

#include <new>

#include <plugins/dyna_processor_variants.h>

namespace urx
{
    namespace
    {
        template <class T>
        plugin_t *create_variant()
        {
            return new (std::nothrow) T();
        }
    }

    const plugin_factory_t plugin_factories[] = {
#define URX_VARIANT(name, sidechain, mode) \
    { &name##_metadata::metadata, create_variant<name> },
#include <metadata/variants.def>
#undef URX_VARIANT
    };

    const size_t plugin_factories_count = sizeof(plugin_factories) / sizeof(plugin_factories[0]);
    // Stops the build when variants.def and VARIANTS_COUNT disagree.
    static_assert(sizeof(plugin_factories) / sizeof(plugin_factories[0]) == VARIANTS_COUNT,
                  "one factory per variant");
}
