#ifndef URX_CONTAINER_LV2UI_LV2UI_DESCRIPTORS_H_
#define URX_CONTAINER_LV2UI_LV2UI_DESCRIPTORS_H_

#include <stddef.h>
#include <atomic>

#include <lv2/ui/ui.h>

// The library's UI descriptor table: one LV2UI_Descriptor per variant in the
// fixed variant order, built on the host's first call and freed when the
// library is unloaded.

namespace urx
{
    extern std::atomic<LV2UI_Descriptor *> lv2ui_descriptors; // null until built
    extern const size_t                    lv2ui_descriptors_count;

    // Any thread: builds the table unless it exists. Threads that race
    // publish only one table, without a lock; false when memory runs out.
    bool lv2ui_gen_descriptors();

    // Library unload: frees the table; harmless without one, and a later
    // lv2ui_gen_descriptors() builds a new one.
    void lv2ui_drop_descriptors();
}

#endif // URX_CONTAINER_LV2UI_LV2UI_DESCRIPTORS_H_
