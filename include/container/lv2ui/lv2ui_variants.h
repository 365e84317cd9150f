#ifndef URX_CONTAINER_LV2UI_LV2UI_VARIANTS_H_
#define URX_CONTAINER_LV2UI_LV2UI_VARIANTS_H_

#include <stddef.h>

#include <metadata/plugin_metadata.h>

// The editors the LV2 UI library offers, in the fixed variant order: each UI
// URI with the plug-in URI of the same variant and its metadata. The UI
// descriptor table, instantiate and the Turtle generator read this one table.

namespace urx
{
    struct lv2ui_variant_t
    {
            const char              *uri;        // URX_LV2_UI_URI_PREFIX + lv2_uid
            const char              *plugin_uri; // URX_LV2_PLUGIN_URI_PREFIX + lv2_uid
            const plugin_metadata_t *metadata;
    };

    extern const lv2ui_variant_t lv2ui_variants[];
    extern const size_t          lv2ui_variants_count;

    // Any thread: the first editor whose UI URI equals uri, or null.
    const lv2ui_variant_t *lv2ui_find_variant(const char *uri);
}

#endif // URX_CONTAINER_LV2UI_LV2UI_VARIANTS_H_
