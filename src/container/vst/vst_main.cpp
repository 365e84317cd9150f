#include <stdint.h>

#include <container/vst/vst_callbacks.h>

// The core library's one exported symbol (see vst.map), called by the
// loader libraries.

extern "C"
{
    // Host thread.
    __attribute__((visibility("default")))
    AEffect *
    vst_create_instance(const char *bundle_path, int32_t unique_id, vst_host_callback_t callback)
    {
        return urx::vst_instantiate(bundle_path, unique_id, callback);
    }
}
