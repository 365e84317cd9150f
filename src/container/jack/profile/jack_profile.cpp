/*
 * Looks up a plug-in variant by its identifier in the factory table and, for a missing or unknown
 * one, prints the identifiers there are. The lookup returns metadata that the caller does not own;
 * the listing returns JACK_UNKNOWN_VARIANT, which the program uses as its exit code.
 */
#include <container/jack/jack_profile.h>

#include <stdio.h>
#include <string.h>

#include <container/jack/jack_host.h>
#include <core/cvector.h>
#include <plugins/plugin_factory.h>

namespace urx
{
    const plugin_metadata_t *profile_find_variant(const char *id)
    {
        for (size_t i = 0; i < plugin_factories_count; ++i)
        {
            const plugin_metadata_t *m = plugin_factories[i].metadata;
            // Identifiers have to match exactly, case included, and id must not be null.
            if ((m->lv2_uid != nullptr) && (strcmp(m->lv2_uid, id) == 0))
                return m;
        }
        return nullptr;
    }

    int profile_plugin_not_found(const char *id)
    {
        // Holds borrowed pointers: the sort swaps these and leaves the factory table as it is.
        cvector<const char> ids;
        for (size_t i = 0; i < plugin_factories_count; ++i)
            ids.add(plugin_factories[i].metadata->lv2_uid);

        // Exchange sort in byte order.
        for (size_t i = 0, n = ids.size(); i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                if (strcmp(ids.at(i), ids.at(j)) > 0)
                    ids.swap(i, j);

        if (id != nullptr)
            fprintf(stderr, "\nInvalid plugin identifier '%s'. Available identifiers:\n", id);
        else
            fprintf(stderr, "\nPlugin identifier required to be passed as first parameter. Available identifiers:\n");
        for (size_t i = 0, n = ids.size(); i < n; ++i)
            fprintf(stderr, "  %s\n", ids.at(i));
        return JACK_UNKNOWN_VARIANT;
    }
}
