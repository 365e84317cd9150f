#ifndef URX_CONTAINER_LADSPA_LADSPA_PORTS_H_
#define URX_CONTAINER_LADSPA_LADSPA_PORTS_H_

#include <stddef.h>
#include <string.h>

#include <core/port.h>
#include <core/port_values.h>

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
    // current in pre_process(), which reports whether it changed. A host
    // value with the bits of the last one costs a compare: its limited value
    // is the current one already.
    class LADSPAInputPort final: public LADSPAPort
    {
        private:
            float value;
            float host_value; // the host's value the current one came from; NaN: none

        public:
            // Host thread.
            explicit LADSPAInputPort(const port_t *meta);
            virtual ~LADSPAInputPort() override;

        public:
            // Audio thread.
            virtual float getValue() override;
            // Audio thread: true when the value differs from the last cycle's
            // (a NaN always counts as a change).
            virtual bool pre_process(size_t) override
            {
                if (data == nullptr)
                    return false;
                const float v = *static_cast<const float *>(data);
                // A NaN never matches, so it counts as a change every cycle.
                if ((v == v) && (memcmp(&v, &host_value, sizeof(v)) == 0))
                    return false;
                return take(v);
            }

        private:
            bool take(float v);
    };

    // Control output and meter: written to the host at the end of run(). A
    // peak meter keeps the largest magnitude written during one cycle. The
    // value rule is prepared from the description once, and an output the
    // host left unconnected writes to a place of its own, so that handing
    // the value on tests no buffer.
    class LADSPAOutputPort: public LADSPAPort
    {
        protected:
            float         value;
            output_rule_t rule;

        private:
            float unconnected; // written instead of a host buffer

        public:
            // Host thread.
            explicit LADSPAOutputPort(const port_t *meta);
            virtual ~LADSPAOutputPort() override;

        public:
            // Host thread.
            virtual void bind(void *data) override;
            // Audio thread.
            virtual float getValue() override;
            // Audio thread.
            virtual void setValue(float v) override;
            // Audio thread: a peak meter starts the cycle at 0.
            virtual bool pre_process(size_t) override
            {
                value = output_control_reset(rule, value);
                return false;
            }
            // Audio thread: hands the value to the host.
            virtual void post_process(size_t) override
            {
                hand_on();
                value = output_control_reset(rule, value);
            }
            // Any thread: only a peak meter has a step before the cycle.
            bool is_peak() const { return rule.peak; }
            // Audio thread: the steps of the cycle for a list of one kind,
            // which knows whether its ports keep the peak: the value to the
            // host, and a peak meter's start at 0.
            void hand_on() { *static_cast<float *>(data) = value; }
            void reset_peak() { value = 0.0f; }
    };

    // The outputs the adapter creates, one class for each kind, so that the
    // plug-in's write tests no flag: an output that is not a peak meter...
    class LADSPAPlainOutputPort final: public LADSPAOutputPort
    {
        public:
            // Host thread: meta has no FLAG_PEAK.
            explicit LADSPAPlainOutputPort(const port_t *meta):
                LADSPAOutputPort(meta) {}

        public:
            // Audio thread.
            virtual void setValue(float v) override { value = output_control_limit(rule, v); }
    };

    // ... a peak meter...
    class LADSPAPeakOutputPort final: public LADSPAOutputPort
    {
        public:
            // Host thread: meta has FLAG_PEAK.
            explicit LADSPAPeakOutputPort(const port_t *meta):
                LADSPAOutputPort(meta) {}

        public:
            // Audio thread.
            virtual void setValue(float v) override { value = output_control_peak(value, output_control_limit(rule, v)); }
    };

    // ... and a peak meter whose range starts at 0 (output_peak_from_zero()),
    // which the cycle starts at 0.
    class LADSPAPeakFromZeroOutputPort final: public LADSPAOutputPort
    {
        public:
            // Host thread: meta has FLAG_PEAK and a range from 0.
            explicit LADSPAPeakFromZeroOutputPort(const port_t *meta):
                LADSPAOutputPort(meta) {}

        public:
            // Audio thread.
            virtual void setValue(float v) override { value = output_peak_from_zero_value(rule, value, v); }
    };
}

#endif // URX_CONTAINER_LADSPA_LADSPA_PORTS_H_
