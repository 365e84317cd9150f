#include <lv2/core/lv2.h>

#include <container/lv2/lv2_descriptors.h>
#include <container/static_finalizer.h>

// The library's one exported symbol (see lv2.map).

// Frees the descriptor table when the host unloads the library.
static StaticFinalizer lv2_finalizer(urx::lv2_drop_descriptors);

extern "C"
{
    // Any thread.
    LV2_SYMBOL_EXPORT
    const LV2_Descriptor *lv2_descriptor(uint32_t index)
    {
        if ((index >= urx::lv2_descriptors_count) || (!urx::lv2_gen_descriptors()))
            return nullptr;
        return &urx::lv2_descriptors.load(std::memory_order_acquire)[index];
    }
}
