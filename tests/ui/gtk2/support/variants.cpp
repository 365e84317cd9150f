/*
 * Gives tests the table of plug-in factories as a list of metadata, by index or by LV2 identifier.
 * The pointers belong to the table. An index past the end, an unknown identifier and a null one
 * all give null.
 */
#include <ui/gtk2/support/variants.h>

#include <string.h>
#include <plugins/plugin_factory.h>

namespace urx
{
    namespace test
    {
        size_t variant_count()
        {
            return plugin_factories_count;
        }

        const plugin_metadata_t *variant(size_t index)
        {
            return (index < plugin_factories_count) ? plugin_factories[index].metadata : nullptr;
        }

        const plugin_metadata_t *find_variant(const char *lv2_uid)
        {
            for (size_t i = 0; i < plugin_factories_count; ++i)
                if ((lv2_uid != nullptr) && (strcmp(plugin_factories[i].metadata->lv2_uid, lv2_uid) == 0))
                    return plugin_factories[i].metadata;
            return nullptr;
        }
    }
}
