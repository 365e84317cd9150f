#include <ladspa.h>

#include <container/ladspa/ladspa_descriptors.h>
#include <container/static_finalizer.h>

// The library's one exported symbol (see ladspa.map).

// Frees the descriptor table when the host unloads the library.
static StaticFinalizer ladspa_finalizer(urx::ladspa_drop_descriptors);

extern "C"
{
    // Any thread.
    __attribute__((visibility("default")))
    const LADSPA_Descriptor *
    ladspa_descriptor(unsigned long index)
    {
        if (!urx::ladspa_gen_descriptors())
            return nullptr;
        LADSPA_Descriptor *table = urx::ladspa_descriptors.load(std::memory_order_acquire);
        const size_t       count = urx::ladspa_descriptors_count.load(std::memory_order_relaxed);
        return ((table != nullptr) && (index < count)) ? &table[index] : nullptr;
    }
}
