#ifndef URX_CONTAINER_LV2UI_LV2UI_CALLBACKS_H_
#define URX_CONTAINER_LV2UI_LV2UI_CALLBACKS_H_

#include <stdint.h>

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

// The functions every UI descriptor hands to the host. They turn the host's
// calls into the editor's life cycle through an LV2UIWrapper, which is the
// UI handle. All of them run on the host's GUI thread.

namespace urx
{
    // A new editor with its widget tree in *widget, or null for a URI that
    // names no editor, a layout that built no window or a lack of memory.
    LV2UI_Handle lv2ui_instantiate(const LV2UI_Descriptor *descriptor, const char *plugin_uri,
                                   const char *bundle_path, LV2UI_Write_Function write_function,
                                   LV2UI_Controller controller, LV2UI_Widget *widget,
                                   const LV2_Feature * const *features);
    // Frees the editor.
    void lv2ui_cleanup(LV2UI_Handle handle);
    // A port value or an atom message from the processing side.
    void lv2ui_port_event(LV2UI_Handle handle, uint32_t port_index, uint32_t buffer_size,
                          uint32_t format, const void *buffer);
    // No extension data.
    const void *lv2ui_extension_data(const char *uri);
}

#endif // URX_CONTAINER_LV2UI_LV2UI_CALLBACKS_H_
