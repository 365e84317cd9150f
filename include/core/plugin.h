#ifndef URX_CORE_PLUGIN_H_
#define URX_CORE_PLUGIN_H_

#include <stddef.h>
#include <core/cvector.h>
#include <core/port.h>
#include <core/wrapper.h>
#include <metadata/plugin_metadata.h>

namespace urx
{
    class ICanvas;

    // Base of every plug-in: its ports, its description and its host adapter,
    // with the life-cycle hooks the adapters drive.
    class plugin_t
    {
        protected:
            cvector<IPort>           ports; // owned by the adapter
            const plugin_metadata_t *meta;
            IWrapper                *wrapper;
            long                     sample_rate; // -1: never set
            long                     latency;     // samples
            bool                     active_flag;
            bool                     ui_active_flag;

        public:
            explicit plugin_t(const plugin_metadata_t &meta);
            virtual ~plugin_t();

            plugin_t(const plugin_t &)            = delete;
            plugin_t &operator=(const plugin_t &) = delete;

        public:
            // Host thread, after the ports were added; overrides call it first.
            virtual void init(IWrapper *wrapper);
            // Host thread: called by set_sample_rate() on a change.
            virtual void update_sample_rate(long sr);
            // Host thread: forgets the ports (it does not delete them).
            virtual void destroy();
            // Host thread: hook of activate().
            virtual void activated();
            // Host thread: hook of activate_ui().
            virtual void ui_activated();
            // Audio thread: at most once per cycle, after a port changed.
            virtual void update_settings();
            // Audio thread: one block of `samples` frames.
            virtual void process(size_t samples);
            // Drawing thread: true when it drew the inline display.
            virtual bool inline_display(ICanvas *canvas, size_t width, size_t height);
            // Host thread: hook of deactivate_ui().
            virtual void ui_deactivated();
            // Host thread: hook of deactivate().
            virtual void deactivated();

        public:
            const plugin_metadata_t *get_metadata() const { return meta; }
            // Host thread, before init(): ports in port-list order.
            bool add_port(IPort *port) { return ports.add(port); }
            bool active() const { return active_flag; }
            bool ui_active() const { return ui_active_flag; }
            // Host thread: the latency the adapters report to their host.
            long get_latency() const { return latency; }

            // Host thread: each calls its hook only on a change.
            void set_sample_rate(long sr);
            void activate();
            void deactivate();
            void activate_ui();
            void deactivate_ui();
    };
}

#endif // URX_CORE_PLUGIN_H_
