/*
 * Pairs each variant's URI with its plug-in factory in a table generated from variants.def, and
 * finds an entry by its exact URI.
 */
#include <container/lv2/lv2_variants.h>

#include <string.h>

#include <metadata/uri.h>
#include <plugins/plugin_factory.h>

namespace urx
{
    // The class name is the variant's lv2_uid, so the URI is a constant text.
    const lv2_variant_t lv2_variants[] = {
#define URX_VARIANT(name, sidechain, mode) \
    { URX_LV2_PLUGIN_URI_PREFIX #name, &plugin_factories[VARIANT_##name] },
#include <metadata/variants.def>
#undef URX_VARIANT
    };

    const size_t lv2_variants_count = sizeof(lv2_variants) / sizeof(lv2_variants[0]);

    // Yields null for a null or unknown URI; otherwise the result points into the static table and
    // must not be freed.
    const lv2_variant_t *lv2_find_variant(const char *uri)
    {
        if (uri == nullptr)
            return nullptr;
        for (size_t i = 0; i < lv2_variants_count; ++i)
            if (!strcmp(lv2_variants[i].uri, uri))
                return &lv2_variants[i];
        return nullptr;
    }
}
