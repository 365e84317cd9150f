/*
 * Finds the plug-in factory for a LADSPA id and label and creates an instance from it. The label
 * must be the common prefix followed directly by the variant's lv2_uid, compared with case.
 */
#include <container/ladspa/ladspa_variants.h>

#include <string.h>

#include <metadata/uri.h>
#include <plugins/plugin_factory.h>

namespace urx
{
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
        for (size_t i = 0; i < plugin_factories_count; ++i)
        {
            const plugin_factory_t  *v = &plugin_factories[i];
            const plugin_metadata_t *m = v->metadata;
            // An id of 0 marks a variant that cannot be created here, even if the host asks for 0.
            if ((m->ladspa_id == 0) || (m->ladspa_id != id))
                continue;
            // A matching id with another label does not end the search.
            if (ladspa_label_matches(*m, label))
                return v->create();
        }
        return nullptr;
    }
}
