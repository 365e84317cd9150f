/*
 * Gathers what the host offers an LV2 plug-in or editor: its feature pointers, the write callback
 * and the URIDs the messages are built from. The constructor scans the features first, because the
 * forge and map_uri() both depend on the URID map found there. Without a map the object still gets
 * built, but each URID is LV2_URID_NONE and the forge stays zeroed. The UI buffer and the two port
 * indices start unset, for other code to fill in.
 */
#include <container/lv2/shared/lv2_extensions.h>

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <lv2/atom/atom.h>
#include <lv2/midi/midi.h>
#include <lv2/patch/patch.h>

#include <metadata/uri.h>

namespace urx
{
    namespace
    {
        // Room for a formatted URI, NUL included.
        constexpr size_t URI_BUFFER_SIZE = 1024;
    }

    LV2Extensions::LV2Extensions(const LV2_Feature * const *features, const char *plugin_uri,
                                 LV2UI_Controller controller, LV2UI_Write_Function write_function)
    {
        // lv2_atom_forge_init() runs only when a map was found, so this gives the forge defined
        // contents in the other case.
        memset(&forge, 0, sizeof(forge));
        map            = nullptr;
        unmap          = nullptr;
        schedule       = nullptr;
        queue_draw     = nullptr;
        state_store    = nullptr;
        state_retrieve = nullptr;
        state_handle   = nullptr;

        // Whole-text comparison: a longer URI that starts like one of these
        // names another feature. A later entry with the same URI wins.
        if (features != nullptr)
        {
            // The feature array has no count; a null entry ends it.
            for (const LV2_Feature * const *f = features; *f != nullptr; ++f)
            {
                const char *uri = (*f)->URI;
                if (uri == nullptr)
                    continue;
                if (!strcmp(uri, LV2_URID__map))
                    map = static_cast<LV2_URID_Map *>((*f)->data);
                else if (!strcmp(uri, LV2_URID__unmap))
                    unmap = static_cast<LV2_URID_Unmap *>((*f)->data);
                else if (!strcmp(uri, LV2_WORKER__schedule))
                    schedule = static_cast<LV2_Worker_Schedule *>((*f)->data);
                else if (!strcmp(uri, LV2_INLINEDISPLAY__queue_draw))
                    queue_draw = static_cast<LV2_Inline_Display *>((*f)->data);
            }
        }

        this->controller     = controller;
        this->write_function = write_function;
        out_ui_index         = -1;
        in_ui_index          = -1;
        ui_buffer            = nullptr;
        ui_buffer_size       = 0;
        // Only the pointer is kept, and ports format their own URIs from it later, so the text
        // must outlive this object.
        this->plugin_uri     = plugin_uri;

        // The forge looks up its atom types through the map, so this can't run before the feature
        // scan.
        if (map != nullptr)
            lv2_atom_forge_init(&forge, map);

        urid_atom_transfer   = map_uri("%s", LV2_ATOM__atomTransfer);
        urid_event_transfer  = map_uri("%s", LV2_ATOM__eventTransfer);
        urid_object          = map_uri("%s", LV2_ATOM__Object);
        // Keys under the plug-in's URI differ from one plug-in to the next: "urn:a" gives
        // "urn:a/state". The message types below hang off the shared types URI instead and are the
        // same for all plug-ins.
        urid_state           = map_uri("%s/%s", plugin_uri, "state");
        urid_ui_connect      = map_uri("%s/%s", plugin_uri, "ui_connect");
        urid_ui_notification = map_uri("%s/types#%s", URX_LV2_TYPES_URI, "UINotification");
        urid_ui_disconnect   = map_uri("%s/%s", plugin_uri, "ui_disconnect");
        urid_state_request   = map_uri("%s/types#%s", URX_LV2_TYPES_URI, "StateRequest");
        urid_state_change    = map_uri("%s/types#%s", URX_LV2_TYPES_URI, "StateChange");
        urid_mesh            = map_uri("%s/types#%s", URX_LV2_TYPES_URI, "Mesh");
        urid_path            = map_uri("%s", LV2_ATOM__Path);
        urid_midi_event      = map_uri("%s", LV2_MIDI__MidiEvent);
        urid_patch_get       = map_uri("%s", LV2_PATCH__Get);
        urid_patch_set       = map_uri("%s", LV2_PATCH__Set);
        urid_patch_message   = map_uri("%s", LV2_PATCH__Message);
        urid_patch_property  = map_uri("%s", LV2_PATCH__property);
        urid_patch_value     = map_uri("%s", LV2_PATCH__value);
        urid_atom_urid       = map_uri("%s", LV2_ATOM__URID);
        urid_chunk           = map_uri("%s", LV2_ATOM__Chunk);
    }

    LV2Extensions::~LV2Extensions()
    {
        // The buffer must come from new[]. Null is fine here, so an object whose buffer was never
        // allocated needs no special case.
        delete[] ui_buffer;
        ui_buffer      = nullptr;
        ui_buffer_size = 0;
    }

    LV2_URID LV2Extensions::map_uri(const char *fmt, ...)
    {
        if (map == nullptr)
            return LV2_URID_NONE;

        char    uri[URI_BUFFER_SIZE];
        va_list args;
        va_start(args, fmt);
        // vsnprintf() never writes past the buffer and ends the text with a NUL, so at most 1023
        // characters reach the host's map.
        const int n = vsnprintf(uri, sizeof(uri), fmt, args);
        va_end(args);
        if (n < 0)
            uri[0] = '\0';
        return map->map(map->handle, uri);
    }
}
