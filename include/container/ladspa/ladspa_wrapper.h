#ifndef URX_CONTAINER_LADSPA_LADSPA_WRAPPER_H_
#define URX_CONTAINER_LADSPA_LADSPA_WRAPPER_H_

#include <stddef.h>

#include <container/ladspa/ladspa_ports.h>
#include <core/control_scan.h>
#include <core/cvector.h>
#include <core/plugin.h>
#include <core/wrapper.h>

namespace urx
{
    class NativeExecutor;

    // One LADSPA instance: the plug-in, the ports the host connects (in
    // LADSPA port order, the latency output last) and the placeholders the
    // plug-in gets for the ports the host does not see. It owns all of them.
    // The cycle steps only the control ports, the audio ports having no
    // steps; an input whose host value kept its bits costs a compare, and
    // the outputs have steps only after processing.
    class LADSPAWrapper: public IWrapper
    {
        private:
            cvector<LADSPAPort>             ports;        // host ports, by LADSPA index
            cvector<LADSPAPort>             placeholders; // seen only by the plug-in
            cvector<LADSPAInputPort>        inputs;       // the control inputs among ports
            cvector<LADSPAOutputPort>       plains;       // the control outputs among ports but the peak meters
            cvector<LADSPAOutputPort>       peaks;        // the peak meters among ports
            control_scan_t<LADSPAInputPort> scan;         // the host values of inputs, in their order
            plugin_t                       *plugin;
            NativeExecutor                 *executor;       // created on first use
            size_t                          latency_index;  // LADSPA index of "latency"
            float                          *latency_out;    // host's latency output, or null
            bool                            update_pending; // settings must be applied

        public:
            // Host thread (instantiate and cleanup): takes
            // ownership of the plug-in.
            explicit LADSPAWrapper(plugin_t *plugin);
            virtual ~LADSPAWrapper() override;

        public:
            // Host thread: creates the ports, initialises the
            // plug-in and hands it the sample rate. False when a port
            // cannot be allocated; the caller then deletes the wrapper.
            bool init(long sample_rate);

            // Host thread: binds a host port or the latency output;
            // other indexes are ignored.
            void connect(size_t index, void *data);

            // Host thread.
            void activate();
            void deactivate();

            // Audio thread: one block of samples frames.
            void run(size_t samples);

            // Host thread: the plug-in's init, normally; the first
            // call starts the worker.
            virtual IExecutor *get_executor() override;

        private:
            class port_creator_t;

            bool add_port(const port_t *p);
            // Host thread: a peak meter starts at 0 once the plug-in is set
            // up or activated, and again each time a cycle handed its value
            // on, so that no cycle needs a step for it before processing.
            void reset_peaks();
    };
}

#endif // URX_CONTAINER_LADSPA_LADSPA_WRAPPER_H_
