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

#define URX_FACTORY(name) { &name##_metadata::metadata, create_variant<name> }

    const plugin_factory_t plugin_factories[] =
    {
        URX_FACTORY(dyna_processor_mono),
        URX_FACTORY(dyna_processor_stereo),
        URX_FACTORY(dyna_processor_lr),
        URX_FACTORY(dyna_processor_ms),
        URX_FACTORY(sc_dyna_processor_mono),
        URX_FACTORY(sc_dyna_processor_stereo),
        URX_FACTORY(sc_dyna_processor_lr),
        URX_FACTORY(sc_dyna_processor_ms)
    };

#undef URX_FACTORY

    const size_t plugin_factories_count = sizeof(plugin_factories) / sizeof(plugin_factories[0]);
}
