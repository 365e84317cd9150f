#include <lv2/ui/ui.h>

#include <container/lv2ui/lv2ui_descriptors.h>
#include <container/static_finalizer.h>

// The library's one exported symbol (see lv2ui.map).

// Frees the descriptor table when the host unloads the library.
static StaticFinalizer lv2ui_finalizer(urx::lv2ui_drop_descriptors);

extern "C"
{
    // Any thread.
    LV2_SYMBOL_EXPORT
    const LV2UI_Descriptor *lv2ui_descriptor(uint32_t index)
    {
        if ((index >= urx::lv2ui_descriptors_count) || (!urx::lv2ui_gen_descriptors()))
            return nullptr;
        return &urx::lv2ui_descriptors.load(std::memory_order_acquire)[index];
    }
}
