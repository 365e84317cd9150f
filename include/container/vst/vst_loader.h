#ifndef URX_CONTAINER_VST_VST_LOADER_H_
#define URX_CONTAINER_VST_VST_LOADER_H_

#include <stddef.h>
#include <stdint.h>

#include <container/vst/vst_interface.h>

// The loader libraries: each finds the core library, loads it once per
// process and asks it for its variant's effect. Nothing here links the core
// library; it is reached through the dynamic loader only.

extern "C"
{
    // vst_create_instance of the core library.
    typedef AEffect *(*vst_create_instance_t)(const char *bundle_path, int32_t unique_id,
                                              vst_host_callback_t callback);
}

namespace urx
{
    constexpr size_t  VST_PATH_SIZE = 4096; // NUL included
    extern const char VST_CORE_LIBRARY[];   // "urx-plugins-vst-core.so"

    // The system folders whose "vst" and "lxvst" folders are searched, in
    // order; null-terminated.
    extern const char * const vst_core_dirs[];

    // The folder where the core library was found (or last looked for).
    extern char vst_bundle_path[VST_PATH_SIZE];

    // Host thread: the core library's entry point from folder, null when it
    // is not there or has no entry point. The folder must be absolute.
    vst_create_instance_t try_vst_core(const char *folder);

    // Host thread: the entry point, searched in the home folder's ".vst"
    // and "vst", then in "vst" and "lxvst" of every folder of dirs; found
    // once, then cached. home null: from HOME or the user database.
    vst_create_instance_t locate_vst_core(const char *home, const char * const *dirs);
    vst_create_instance_t locate_vst_core();

    // Host thread: the whole of VSTPluginMain for one unique ID.
    AEffect *vst_load_effect(int32_t unique_id, vst_host_callback_t callback);
}

#endif // URX_CONTAINER_VST_VST_LOADER_H_
