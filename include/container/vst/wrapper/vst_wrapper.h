#ifndef URX_CONTAINER_VST_WRAPPER_VST_WRAPPER_H_
#define URX_CONTAINER_VST_WRAPPER_VST_WRAPPER_H_

#include <stddef.h>
#include <stdint.h>

#include <container/vst/vst_interface.h>
#include <container/vst/vst_port.h>
#include <container/vst/vst_ui_ports.h>
#include <core/cvector.h>
#include <core/plugin.h>
#include <core/wrapper.h>
#include <ui/ui_wrapper.h>

struct _XDisplay;
union _XEvent;

namespace urx
{
    class IWidgetFactory;
    class NativeExecutor;
    class VSTAudioPort;
    class VSTParameterPort;
    class plugin_ui;

    // One VST instance behind its AEffect: the plug-in, its processing-side
    // and editor-side ports, the bank chunk, the executor and the editor. It
    // owns all of them; vst_finalize() deletes it and the effect.
    class VSTWrapper: public IWrapper, public IUIWrapper
    {
        private:
            plugin_t                 *plugin;
            AEffect                  *effect;
            plugin_ui                *ui;            // while the editor is open
            char                     *bundle_path;   // folder of the core library
            void                     *root_widget;   // the factory's root widget
            void                     *window;        // GtkWidget: our top-level window
            void                     *parent_window; // GdkWindow: the host's window
            unsigned int              sync_timer;    // GLib source id, 0 for none
            ERect                     rect;
            vst_host_callback_t       master;
            NativeExecutor           *executor;       // created on first use
            uint8_t                  *chunk;          // capacity word, then the chunk
            bool                      update_pending; // update_settings before the next process
            cvector<VSTAudioPort>     inputs;
            cvector<VSTAudioPort>     outputs;
            cvector<VSTParameterPort> parameters;      // by VST parameter index
            cvector<VSTPort>          all_ports;       // owned
            cvector<VSTUIPort>        ui_ports;        // owned
            cvector<port_t>           cloned_metadata; // port-set rows; owned
            float                    *scratch;         // the accumulating entry's outputs

        public:
            // Host thread: takes ownership of the plug-in; the effect stays
            // the caller's until init() succeeds.
            VSTWrapper(plugin_t *plugin, AEffect *effect, vst_host_callback_t master, const char *bundle_path);
            virtual ~VSTWrapper() override;

        public:
            // Host thread: creates the ports, fills the effect's counts and
            // flags, builds the bank chunk and initialises the plug-in.
            // False when memory runs out; the caller then destroys and
            // deletes the wrapper.
            bool init();
            // Host thread: releases everything; harmless twice.
            void destroy();

            // Audio thread: one block, outputs overwritten.
            void run(float **inputs, float **outputs, size_t samples);
            // Audio thread: one block added into the outputs.
            void run_accumulating(float **inputs, float **outputs, size_t samples);
            // Audio thread: the MIDI events of a host event list.
            void process_events(const VstEvents *events);

            // Host thread: limited to 192000 Hz.
            void set_sample_rate(float sr);
            // Host thread: mains on and off.
            void set_mains(bool on);

            // Host thread: the bank chunk (valid until the next call); its
            // size, 0 when there is none or it could not be written.
            size_t serialize_state(const void **out);
            // Host thread: applies a chunk of size bytes; values applied
            // before a malformed entry stay applied.
            void deserialize_state(const void *data, size_t size);

            // Host GUI thread: the editor (opcodes 14, 15, 19).
            bool show_ui(void *parent, IWidgetFactory *factory);
            void hide_ui();
            void iterate_ui();
            // Host GUI thread: the editor's timer: processing-side state into
            // the editor's ports.
            void transfer_dsp_to_ui();

            // Host GUI thread, for hosts that deliver X events through the
            // window property "_XEventProc": stores the address of
            // event_proc_proxy there. It holds 32 bits, so a 64-bit build
            // stores nothing.
            static void set_event_handler(struct _XDisplay *display, unsigned long window);
            // Host GUI thread: puts the event back into GDK's X queue and runs
            // one GTK main-loop iteration.
            static void event_proc_proxy(union _XEvent *event);

            // Any thread: the instance's executor, created on the first call.
            virtual IExecutor *get_executor() override;

        public:
            plugin_t         *get_plugin() const { return plugin; }
            AEffect          *get_effect() const { return effect; }
            const char       *get_bundle_path() const { return bundle_path; }
            ERect            *get_rect() { return &rect; }
            bool              ui_open() const { return ui != nullptr; }
            VSTParameterPort *parameter(int32_t index) const;
            size_t            ui_port_count() const { return ui_ports.size(); }
            VSTUIPort        *ui_port(size_t i) const { return ui_ports[i]; }
            size_t            port_count() const { return all_ports.size(); }
            VSTPort          *port(size_t i) const { return all_ports[i]; }

        private:
            class port_creator_t;
            struct cycle_steps_t;

            bool     create_ports(const port_t *list);
            bool     create_port(const port_t *p, VSTPort **port);
            bool     create_ui_port(const port_t *p, VSTPort *port);
            bool     init_state_chunk();
            VSTPort *find_port(const char *id, size_t len) const;
            void     destroy_ui();
            // The editor's 50 ms timer: a GLib timeout that fires inside the
            // idle calls (no thread, despite the names).
            void       create_transport_thread();
            void       drop_transport_thread();
            static int transport_synchronize(void *arg);
    };
}

#endif // URX_CONTAINER_VST_WRAPPER_VST_WRAPPER_H_
