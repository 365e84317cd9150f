#ifndef URX_TESTS_UI_GTK2_SUPPORT_VARIANTS_H_
#define URX_TESTS_UI_GTK2_SUPPORT_VARIANTS_H_

#include <stddef.h>
#include <metadata/plugin_metadata.h>

namespace urx
{
    namespace test
    {
        // The eight variants in the adapters' order.
        size_t                      variant_count();
        const plugin_metadata_t    *variant(size_t index);
        // By LV2 identifier ("dyna_processor_mono"), or null.
        const plugin_metadata_t    *find_variant(const char *lv2_uid);
    }
}

#endif // URX_TESTS_UI_GTK2_SUPPORT_VARIANTS_H_
