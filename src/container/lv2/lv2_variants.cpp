#include <container/lv2/lv2_variants.h>

#include <new>
#include <string.h>

#include <metadata/uri.h>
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

// The class name is the variant's lv2_uid, so the URI is a constant text.
#define LV2_VARIANT(name) \
    { URX_LV2_PLUGIN_URI_PREFIX #name, &name##_metadata::metadata, create_variant<name> }

    const lv2_variant_t lv2_variants[] =
    {
        LV2_VARIANT(dyna_processor_mono),
        LV2_VARIANT(dyna_processor_stereo),
        LV2_VARIANT(dyna_processor_lr),
        LV2_VARIANT(dyna_processor_ms),
        LV2_VARIANT(sc_dyna_processor_mono),
        LV2_VARIANT(sc_dyna_processor_stereo),
        LV2_VARIANT(sc_dyna_processor_lr),
        LV2_VARIANT(sc_dyna_processor_ms)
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
