#ifndef URX_CONTAINER_VST_VST_CALLBACKS_H_
#define URX_CONTAINER_VST_VST_CALLBACKS_H_

#include <stdint.h>

#include <container/vst/vst_interface.h>
#include <core/plugin.h>
#include <metadata/plugin_metadata.h>

// The functions behind the AEffect a host receives, and the effect's
// creation and end.

namespace urx
{
    class IWidgetFactory;

    // Any thread: the packed vst_uid of a variant; 0, with a message, when
    // it is missing or not four characters long.
    int32_t vst_cconst(const char *vst_uid);
    // Any thread: major * 1000 + min(minor, 9) * 100 + min(micro, 99) of a
    // metadata version 0x00MMmmpp.
    int32_t vst_version(uint32_t version);

    // Host thread: the effect of the variant whose packed vst_uid equals
    // unique_id, created and initialised; null when none matches or memory
    // runs out.
    AEffect *vst_instantiate(const char *bundle_path, int32_t unique_id, vst_host_callback_t callback);
    // Host thread: the effect of a plug-in object, which it takes over
    // (deleted also on failure); null when memory runs out.
    AEffect *vst_wrap_plugin(plugin_t *plugin, const char *bundle_path, vst_host_callback_t callback);
    // Host thread: destroys the instance and deletes the effect.
    void vst_finalize(AEffect *effect);

    // Any thread: true when the unique ID has an editor.
    bool vst_has_widget_factory(int32_t unique_id);
    // Host GUI thread: the editor's widget factory for the unique ID, its
    // resources under "<bundle_path>/urx-plugins.vst"; null for other IDs.
    IWidgetFactory *vst_create_widget_factory(const char *bundle_path, int32_t unique_id);

    extern "C"
    {
        intptr_t vst_dispatcher(AEffect *effect, int32_t opcode, int32_t index, intptr_t value, void *ptr, float opt);
        // Audio thread: outputs overwritten.
        void vst_process_replacing(AEffect *effect, float **inputs, float **outputs, int32_t frames);
        // Audio thread: the results added into the outputs.
        void vst_process(AEffect *effect, float **inputs, float **outputs, int32_t frames);
        // Any thread.
        void  vst_set_parameter(AEffect *effect, int32_t index, float value);
        float vst_get_parameter(AEffect *effect, int32_t index);
    }
}

#endif // URX_CONTAINER_VST_VST_CALLBACKS_H_
