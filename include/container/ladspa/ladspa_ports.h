#ifndef URX_CONTAINER_LADSPA_LADSPA_PORTS_H_
#define URX_CONTAINER_LADSPA_LADSPA_PORTS_H_

#include <stddef.h>
#include <core/port.h>

// The LADSPA adapter's ports. The host hands every port a data pointer with
// connect_port(); the values travel through it only inside run().

namespace urx
{
    // A port the host can bind. With nothing else overridden it is the
    // placeholder the plug-in gets for mesh and editor-communication ports:
    // its buffer stays null, so the plug-in skips them.
    class LADSPAPort: public IPort
    {
        protected:
            void *data;

        public:
            // Host thread (instantiate and cleanup).
            explicit LADSPAPort(const port_t *meta);
            virtual ~LADSPAPort() override;

        public:
            // Host thread: the host's data location for this port.
            virtual void bind(void *data);
    };

    // Audio: the host's sample array of the current run().
    class LADSPAAudioPort: public LADSPAPort
    {
        public:
            // Host thread.
            explicit LADSPAAudioPort(const port_t *meta);

        public:
            // Audio thread.
            virtual void *getBuffer() override;
    };

    // Control input: the host's value, clamped to the port's bounds, becomes
    // current in pre_process(), which reports whether it changed.
    class LADSPAInputPort: public LADSPAPort
    {
        private:
            float prev_value;
            float value;

        public:
            // Host thread.
            explicit LADSPAInputPort(const port_t *meta);
            virtual ~LADSPAInputPort() override;

        public:
            // Audio thread.
            virtual float getValue() override;
            // Audio thread: true when the value differs from the last cycle's
            // (a NaN always counts as a change).
            virtual bool pre_process(size_t samples) override;
            // Audio thread.
            virtual void post_process(size_t samples) override;
    };

    // Control output and meter: written to the host at the end of run(). A
    // peak meter keeps the largest magnitude written during one cycle.
    class LADSPAOutputPort: public LADSPAPort
    {
        private:
            float value;

        public:
            // Host thread.
            explicit LADSPAOutputPort(const port_t *meta);
            virtual ~LADSPAOutputPort() override;

        public:
            // Audio thread.
            virtual float getValue() override;
            // Audio thread.
            virtual void setValue(float v) override;
            // Audio thread: a peak meter starts the cycle at 0.
            virtual bool pre_process(size_t samples) override;
            // Audio thread: hands the value to the host.
            virtual void post_process(size_t samples) override;
    };
}

#endif // URX_CONTAINER_LADSPA_LADSPA_PORTS_H_
