#ifndef URX_CONTAINER_LADSPA_LADSPA_VARIANTS_H_
#define URX_CONTAINER_LADSPA_LADSPA_VARIANTS_H_

#include <stddef.h>
#include <core/plugin.h>
#include <metadata/plugin_metadata.h>

// How the LADSPA library finds its variants by unique ID and label.

namespace urx
{
    // Any thread: true when label is URX_LADSPA_LABEL_PREFIX followed by the
    // variant's lv2_uid.
    bool ladspa_label_matches(const plugin_metadata_t &meta, const char *label);

    // Host thread: a new plug-in of the first variant that has a
    // LADSPA ID equal to id and the label; null when none matches or the
    // allocation fails.
    plugin_t *ladspa_create_variant(unsigned long id, const char *label);
}

#endif // URX_CONTAINER_LADSPA_LADSPA_VARIANTS_H_
