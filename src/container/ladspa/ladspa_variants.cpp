#include <container/ladspa/ladspa_variants.h>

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

#define LADSPA_VARIANT(name) { &name##_metadata::metadata, create_variant<name> }

    const ladspa_variant_t ladspa_variants[] =
    {
        LADSPA_VARIANT(dyna_processor_mono),
        LADSPA_VARIANT(dyna_processor_stereo),
        LADSPA_VARIANT(dyna_processor_lr),
        LADSPA_VARIANT(dyna_processor_ms),
        LADSPA_VARIANT(sc_dyna_processor_mono),
        LADSPA_VARIANT(sc_dyna_processor_stereo),
        LADSPA_VARIANT(sc_dyna_processor_lr),
        LADSPA_VARIANT(sc_dyna_processor_ms)
    };

#undef LADSPA_VARIANT

    const size_t ladspa_variants_count = sizeof(ladspa_variants) / sizeof(ladspa_variants[0]);

    bool ladspa_label_matches(const plugin_metadata_t &meta, const char *label)
    {
        static const size_t prefix_len = sizeof(URX_LADSPA_LABEL_PREFIX) - 1;
        if ((label == nullptr) || (meta.lv2_uid == nullptr))
            return false;
        if (strncmp(label, URX_LADSPA_LABEL_PREFIX, prefix_len) != 0)
            return false;
        return strcmp(label + prefix_len, meta.lv2_uid) == 0;
    }

    plugin_t *ladspa_create_variant(unsigned long id, const char *label)
    {
        for (size_t i = 0; i < ladspa_variants_count; ++i)
        {
            const ladspa_variant_t *v = &ladspa_variants[i];
            const plugin_metadata_t *m = v->metadata;
            if ((m->ladspa_id == 0) || (m->ladspa_id != id))
                continue;
            if (ladspa_label_matches(*m, label))
                return v->create();
        }
        return nullptr;
    }
}
