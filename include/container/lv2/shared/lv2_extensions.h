#ifndef URX_CONTAINER_LV2_SHARED_LV2_EXTENSIONS_H_
#define URX_CONTAINER_LV2_SHARED_LV2_EXTENSIONS_H_

#include <stddef.h>
#include <stdint.h>

#include <lv2/atom/forge.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <container/lv2/shared/lv2_inline_display.h>

namespace urx
{
    // URID of everything while the host offers no URID map.
    constexpr LV2_URID LV2_URID_NONE = 0xFFFFFFFF;

    // The per-instance record of both LV2 libraries: the host features in
    // use, the forge of every outgoing atom, the URIDs compared or written,
    // the state callbacks while a save or restore runs and, in the UI
    // library, the way back to the processing side. Ports borrow it.
    class LV2Extensions
    {
        public:
            LV2_Atom_Forge              forge; // zeroed without the URID map
            LV2_URID_Map               *map;
            LV2_URID_Unmap             *unmap;
            LV2_Worker_Schedule        *schedule;
            LV2_Inline_Display         *queue_draw;
            LV2_State_Store_Function    state_store;    // only while a save runs
            LV2_State_Retrieve_Function state_retrieve; // only while a restore runs
            LV2_State_Handle            state_handle;
            const char                 *plugin_uri; // static text

            LV2_URID urid_atom_transfer;
            LV2_URID urid_event_transfer;
            LV2_URID urid_object;
            LV2_URID urid_state;
            LV2_URID urid_ui_connect;
            LV2_URID urid_ui_notification;
            LV2_URID urid_ui_disconnect;
            LV2_URID urid_state_request;
            LV2_URID urid_state_change;
            LV2_URID urid_mesh;
            LV2_URID urid_path;
            LV2_URID urid_midi_event;
            LV2_URID urid_patch_get;
            LV2_URID urid_patch_set;
            LV2_URID urid_patch_message;
            LV2_URID urid_patch_property;
            LV2_URID urid_patch_value;
            LV2_URID urid_atom_urid;
            LV2_URID urid_chunk;

            LV2UI_Controller     controller;     // UI library only
            LV2UI_Write_Function write_function; // UI library only
            long                 out_ui_index;   // UI library: index of out_ui, else -1
            long                 in_ui_index;    // UI library: index of in_ui, else -1
            uint8_t             *ui_buffer;      // UI library: forge buffer; owned
            size_t               ui_buffer_size;

        public:
            // Host thread: takes the features it knows from the host's list
            // (a null list offers none) and maps every URID.
            LV2Extensions(const LV2_Feature * const *features, const char *plugin_uri,
                          LV2UI_Controller controller, LV2UI_Write_Function write_function);
            ~LV2Extensions();

            LV2Extensions(const LV2Extensions &)            = delete;
            LV2Extensions &operator=(const LV2Extensions &) = delete;

        public:
            // Host thread: the host's URID of the printf-formatted text (cut
            // at 1023 characters); LV2_URID_NONE without the URID map.
            LV2_URID map_uri(const char *fmt, ...) __attribute__((format(printf, 2, 3)));

            // Any thread: the URID map is offered.
            bool mapped() const { return map != nullptr; }
    };
}

#endif // URX_CONTAINER_LV2_SHARED_LV2_EXTENSIONS_H_
