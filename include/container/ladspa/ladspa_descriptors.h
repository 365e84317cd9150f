#ifndef URX_CONTAINER_LADSPA_LADSPA_DESCRIPTORS_H_
#define URX_CONTAINER_LADSPA_LADSPA_DESCRIPTORS_H_

#include <stddef.h>
#include <atomic>

#include <ladspa.h>
#include <metadata/plugin_metadata.h>

// The library's descriptor table: one LADSPA_Descriptor per variant with a
// LADSPA ID, in the fixed variant order, published as
// container/descriptor_table.h does it.

namespace urx
{
    extern std::atomic<LADSPA_Descriptor *> ladspa_descriptors; // null until built
    extern std::atomic<size_t>              ladspa_descriptors_count;

    // Any thread: builds the table unless it exists; false when memory runs
    // out.
    bool ladspa_gen_descriptors();

    // Any thread: fills one entry (label and the arrays are copies owned by
    // the entry). False, with nothing left allocated, when memory runs out.
    bool ladspa_make_descriptor(LADSPA_Descriptor *d, unsigned long id, const char *label,
                                const plugin_metadata_t &meta);

    // Any thread: frees what ladspa_make_descriptor() allocated.
    void ladspa_free_descriptor(LADSPA_Descriptor *d);

    // Any thread: "name (unit)" when the unit has a text, cut to 254
    // characters, else a copy of the name; null when memory runs out.
    // Free it with free().
    char *ladspa_add_units(const char *name, size_t unit);

    // Library unload: frees the table; harmless without one, and a later
    // ladspa_gen_descriptors() builds a new one.
    void ladspa_drop_descriptors();
}

#endif // URX_CONTAINER_LADSPA_LADSPA_DESCRIPTORS_H_
