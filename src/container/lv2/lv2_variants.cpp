#include <container/lv2/lv2_variants.h>

#include <string.h>

#include <metadata/uri.h>
#include <plugins/plugin_factory.h>

namespace urx
{
// The class name is the variant's lv2_uid, so the URI is a constant text.
#define LV2_VARIANT(name, index) \
    { URX_LV2_PLUGIN_URI_PREFIX #name, &plugin_factories[index] }

    const lv2_variant_t lv2_variants[] =
    {
        LV2_VARIANT(dyna_processor_mono, 0),
        LV2_VARIANT(dyna_processor_stereo, 1),
        LV2_VARIANT(dyna_processor_lr, 2),
        LV2_VARIANT(dyna_processor_ms, 3),
        LV2_VARIANT(sc_dyna_processor_mono, 4),
        LV2_VARIANT(sc_dyna_processor_stereo, 5),
        LV2_VARIANT(sc_dyna_processor_lr, 6),
        LV2_VARIANT(sc_dyna_processor_ms, 7)
    };

#undef LV2_VARIANT

    const size_t lv2_variants_count = sizeof(lv2_variants) / sizeof(lv2_variants[0]);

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
