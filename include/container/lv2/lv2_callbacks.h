#ifndef URX_CONTAINER_LV2_LV2_CALLBACKS_H_
#define URX_CONTAINER_LV2_LV2_CALLBACKS_H_

#include <stdint.h>

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/worker/worker.h>

#include <container/lv2/shared/lv2_inline_display.h>

// The functions every descriptor hands to the host, and those of the
// extension data. They turn the host's calls into the plug-in's life cycle
// through an LV2Wrapper, which is the instance handle.

namespace urx
{
    // Host thread: a new instance, or null for a sample rate above 192000 Hz,
    // a URI that names no variant or a lack of memory.
    LV2_Handle lv2_instantiate(const LV2_Descriptor *descriptor, double sample_rate,
                               const char *bundle_path, const LV2_Feature * const *features);
    // Audio thread.
    void lv2_connect_port(LV2_Handle instance, uint32_t port, void *data);
    // Host thread.
    void lv2_activate(LV2_Handle instance);
    // Audio thread.
    void lv2_run(LV2_Handle instance, uint32_t samples);
    // Host thread.
    void lv2_deactivate(LV2_Handle instance);
    // Host thread: frees the instance.
    void lv2_cleanup(LV2_Handle instance);
    // Any thread: the state, worker and inline-display interfaces.
    const void *lv2_extension_data(const char *uri);

    // Host thread (state).
    LV2_State_Status lv2_save_state(LV2_Handle instance, LV2_State_Store_Function store,
                                    LV2_State_Handle handle, uint32_t flags,
                                    const LV2_Feature * const *features);
    LV2_State_Status lv2_restore_state(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                                       LV2_State_Handle handle, uint32_t flags,
                                       const LV2_Feature * const *features);

    // Host worker thread.
    LV2_Worker_Status lv2_work(LV2_Handle instance, LV2_Worker_Respond_Function respond,
                               LV2_Worker_Respond_Handle handle, uint32_t size, const void *data);
    // Audio thread.
    LV2_Worker_Status lv2_work_response(LV2_Handle instance, uint32_t size, const void *body);
    LV2_Worker_Status lv2_end_run(LV2_Handle instance);

    // Host thread (inline display).
    LV2_Inline_Display_Image_Surface *lv2_render_inline_display(LV2_Handle instance, uint32_t width, uint32_t height);
}

#endif // URX_CONTAINER_LV2_LV2_CALLBACKS_H_
