#ifndef URX_CONTAINER_JACK_JACK_PROFILE_H_
#define URX_CONTAINER_JACK_JACK_PROFILE_H_

#include <metadata/plugin_metadata.h>

// The standalone program's launcher: which variant its command line names.

namespace urx
{
    // The variant whose LV2 identifier is id (byte comparison), or null.
    const plugin_metadata_t *profile_find_variant(const char *id);

    // Lists the identifiers in byte order on standard error, under a header
    // for a wrong id, or for none when id is null; returns -10.
    int profile_plugin_not_found(const char *id);
}

#endif // URX_CONTAINER_JACK_JACK_PROFILE_H_
