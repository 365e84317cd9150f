#ifndef URX_CONTAINER_LV2UI_LV2UI_WRAPPER_H_
#define URX_CONTAINER_LV2UI_LV2UI_WRAPPER_H_

#include <stddef.h>
#include <stdint.h>

#include <lv2/atom/atom.h>

#include <container/lv2/shared/lv2_extensions.h>
#include <container/lv2ui/lv2ui_port.h>
#include <core/cvector.h>
#include <ui/plugin_ui.h>
#include <ui/ui_wrapper.h>

namespace urx
{
    class LV2UIMeshPort;

    // One editor in an LV2 host: the plugin_ui, the UI ports that mirror the
    // processing side's ports and the instance's LV2Extensions, all owned.
    // It tells the processing side when the editor window is shown or
    // hidden. GUI thread only.
    class LV2UIWrapper: public IUIWrapper
    {
        private:
            class port_creator_t;

        private:
            cvector<LV2UIPort>     ext_ports;       // with an LV2 index; entry i has index i
            cvector<LV2UIMeshPort> mesh_ports;      // by URID
            cvector<LV2UIPort>     urid_ports;      // handed to the editor but the latency; by URID
            cvector<LV2UIPort>     all_ports;       // every UI port; owned
            cvector<port_t>        cloned_metadata; // port-set rows; owned
            plugin_ui             *ui;
            LV2Extensions         *ext;
            long                   latency_index;
            LV2UIPort             *latency_port;   // or null
            uint64_t              *atom_copy;      // 8-byte aligned copy of a message; owned
            size_t                 atom_copy_size; // in bytes

        public:
            // Takes ownership of the editor and the record.
            LV2UIWrapper(plugin_ui *ui, LV2Extensions *ext);
            virtual ~LV2UIWrapper() override;

        public:
            // The editor's ports from the variant's port list, the message
            // buffer, the latency port, then the widget tree. False when
            // memory runs out; the caller then destroys and deletes the
            // wrapper.
            bool init();
            // Releases everything; harmless twice.
            void destroy();

            // A value or a message from the host.
            void port_event(uint32_t index, uint32_t size, uint32_t format, const void *buffer);

            // The editor window was mapped: connect, patch and state request.
            virtual void ui_activated() override;
            // The editor window was unmapped: disconnect.
            virtual void ui_deactivated() override;

        public:
            long       get_latency_index() const { return latency_index; }
            plugin_ui *editor() const { return ui; }

        private:
            bool create_ports(const port_t *list);
            // The UI port of one entry into *port, null for entries without
            // one; false when memory runs out.
            bool create_port(const port_t *p, LV2UIPort **port);
            bool hand_over(LV2UIPort *port);
            bool create_latency_port();

            // The host's atom at an 8-byte aligned address: hosts may pass
            // buffers aligned to 4 bytes only. Null when memory runs out.
            const LV2_Atom *aligned_atom(const void *buffer, size_t size);
            void            receive_atom(const LV2_Atom_Object *obj);
            void            receive_state_change(const LV2_Atom_Object *obj);
            void            receive_patch_set(const LV2_Atom_Object *obj);
            void            receive_mesh(const LV2_Atom_Object *obj);
            void            warn_unknown(LV2_URID key);
    };
}

#endif // URX_CONTAINER_LV2UI_LV2UI_WRAPPER_H_
