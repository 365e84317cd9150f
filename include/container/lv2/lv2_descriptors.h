#ifndef URX_CONTAINER_LV2_LV2_DESCRIPTORS_H_
#define URX_CONTAINER_LV2_LV2_DESCRIPTORS_H_

#include <stddef.h>
#include <atomic>

#include <lv2/core/lv2.h>

// The library's descriptor table: one LV2_Descriptor per variant in the
// fixed variant order, published as container/descriptor_table.h does it.

namespace urx
{
    extern std::atomic<LV2_Descriptor *> lv2_descriptors; // null until built
    extern const size_t                  lv2_descriptors_count;

    // Any thread: builds the table unless it exists; false when memory runs
    // out.
    bool lv2_gen_descriptors();

    // Library unload: frees the table; harmless without one, and a later
    // lv2_gen_descriptors() builds a new one.
    void lv2_drop_descriptors();
}

#endif // URX_CONTAINER_LV2_LV2_DESCRIPTORS_H_
