/*
 * Builds the constant table of editor variants by expanding variants.def once, and looks entries
 * up in it by UI URI.
 */
#include <container/lv2ui/lv2ui_variants.h>

#include <string.h>

#include <metadata/dyna_processor.h>
#include <metadata/uri.h>

namespace urx
{
    // The class name is the variant's lv2_uid, so both URIs are constant texts.
    const lv2ui_variant_t lv2ui_variants[] = {
#define URX_VARIANT(name, sidechain, mode) \
    { URX_LV2_UI_URI_PREFIX #name, URX_LV2_PLUGIN_URI_PREFIX #name, &name##_metadata::metadata },
#include <metadata/variants.def>
#undef URX_VARIANT
    };

    const size_t lv2ui_variants_count = sizeof(lv2ui_variants) / sizeof(lv2ui_variants[0]);

    // The match is exact and case-sensitive. A null or unknown URI gives null; otherwise the
    // result points into the static table, so the caller must not free it.
    const lv2ui_variant_t *lv2ui_find_variant(const char *uri)
    {
        if (uri == nullptr)
            return nullptr;
        for (size_t i = 0; i < lv2ui_variants_count; ++i)
            if (!strcmp(lv2ui_variants[i].uri, uri))
                return &lv2ui_variants[i];
        return nullptr;
    }
}
