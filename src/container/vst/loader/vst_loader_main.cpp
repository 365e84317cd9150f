#include <stdint.h>

#include <container/vst/vst_loader.h>

// The loader library's one exported symbol (see vst_loader.map); the build
// compiles it once per variant with that variant's four-character vst_uid.

#ifndef URX_VST_UID
#error "URX_VST_UID: the variant's four-character vst_uid"
#endif

namespace
{
    constexpr char vst_uid[] = URX_VST_UID;
    static_assert(sizeof(vst_uid) == 5, "a vst_uid has four characters");

    constexpr int32_t unique_id = urx::vst_fourcc(vst_uid[0], vst_uid[1], vst_uid[2], vst_uid[3]);
}

extern "C"
{
    // Host thread.
    __attribute__((visibility("default")))
    AEffect *
    VSTPluginMain(vst_host_callback_t callback)
    {
        return urx::vst_load_effect(unique_id, callback);
    }
}
