#ifndef URX_CONTAINER_LV2_LV2_VARIANTS_H_
#define URX_CONTAINER_LV2_LV2_VARIANTS_H_

#include <stddef.h>

#include <plugins/plugin_factory.h>

// The variants the LV2 library offers, in the fixed search order, with their
// plug-in URIs. The descriptor table, instantiate and the Turtle generator all
// read this one table.

namespace urx
{
    struct lv2_variant_t
    {
            const char             *uri; // URX_LV2_PLUGIN_URI_PREFIX + lv2_uid
            const plugin_factory_t *factory;
    };

    extern const lv2_variant_t lv2_variants[];
    extern const size_t        lv2_variants_count;

    // Any thread: the first variant whose URI equals uri, or null.
    const lv2_variant_t *lv2_find_variant(const char *uri);
}

#endif // URX_CONTAINER_LV2_LV2_VARIANTS_H_
