#ifndef URX_CONTAINER_JACK_JACK_WRAPPER_H_
#define URX_CONTAINER_JACK_JACK_WRAPPER_H_

#include <stddef.h>
#include <stdint.h>
#include <atomic>

#include <jack/jack.h>

#include <container/jack/jack_port.h>
#include <container/jack/jack_ui_port.h>
#include <core/canvas/canvas.h>
#include <core/cvector.h>
#include <core/plugin.h>
#include <core/status.h>
#include <core/wrapper.h>
#include <ui/plugin_ui.h>
#include <ui/ui_wrapper.h>

namespace urx
{
    class CairoCanvas;
    class NativeExecutor;

    // One plug-in as a JACK client: its ports, the editor-side mirrors, the
    // executor and the inline-display canvas, which it owns. The plug-in and
    // the editor belong to the caller.
    class JACKWrapper: public IWrapper, public IUIWrapper
    {
        private:
            plugin_t                    *plugin;
            plugin_ui                   *ui;
            NativeExecutor              *executor;      // created on first use
            std::atomic<jack_client_t *> client_ptr;    // null once the server shut down
            jack_client_t               *client_handle; // what init() opened; closed by destroy()
            std::atomic<int32_t>         draw_requests;
            int32_t                      draw_requests_seen;
            CairoCanvas                 *canvas;  // created on first use
            std::atomic<bool>            started; // init() handed everything to processing
            bool                         update_pending;
            cvector<JACKPort>            ports;
            cvector<JACKUIPort>          ui_ports;
            cvector<JACKUIPort>          dsp_to_ui_ports;
            cvector<port_t>              cloned_metadata;

        public:
            // GTK thread.
            JACKWrapper(plugin_t *plugin, plugin_ui *ui);
            virtual ~JACKWrapper() override;

        public:
            // GTK thread: client, ports, plug-in and editor, then the client
            // is activated. 0, or STATUS_JACK_FAILED with the cause printed.
            status_t init();
            // GTK thread: closes the client and releases everything; harmless
            // twice.
            void destroy();

            // Process thread: one cycle of the plug-in over the whole period.
            int run(size_t samples);

            // Any thread (the plug-in's init, normally): the first call
            // starts the worker.
            virtual IExecutor *get_executor() override;
            // Any thread.
            virtual void query_display_draw() override;
            virtual bool draws_inline_display() const override;

            // GTK thread: true once after any number of redraw requests.
            bool test_display_draw();
            // GTK thread: the plug-in's inline display, or null when it drew
            // nothing.
            canvas_data_t *render_inline_display(size_t width, size_t height);
            // GTK thread: meters and output meshes into their mirrors, whose
            // listeners hear of a change; false once the client is gone.
            bool transfer_dsp_to_ui();

            // Any thread: null after a server shutdown.
            jack_client_t *client() const { return client_ptr.load(std::memory_order_acquire); }
            // GTK thread: the client's name as JACK reports it, or null.
            const char *client_id() const;

            // GTK thread: the mirrors, in creation order.
            const cvector<JACKUIPort> &editor_ports() const { return ui_ports; }

        private:
            class port_creator_t;

            bool create_ports(const port_t *list);
            // False when memory runs out or a port's init() failed.
            bool create_port(const port_t *p);
            bool add_pair(JACKPort *port, JACKUIPort *mirror);

            // JACK's process thread.
            static int process(jack_nframes_t nframes, void *arg);
            // JACK's notification thread.
            static void shutdown(void *arg);
    };
}

#endif // URX_CONTAINER_JACK_JACK_WRAPPER_H_
