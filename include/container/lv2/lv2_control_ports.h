#ifndef URX_CONTAINER_LV2_LV2_CONTROL_PORTS_H_
#define URX_CONTAINER_LV2_LV2_CONTROL_PORTS_H_

#include <stddef.h>
#include <string.h>

#include <container/lv2/lv2_port.h>
#include <core/port_values.h>

namespace urx
{
    // Control input. A port with an LV2 index takes the host's value in
    // pre_process; one without (a port-set row member) takes values from
    // state-change messages and the host's state. A host value with the bits
    // of the last one costs a compare: its limited value is the current one
    // already, unless a message set another since.
    class LV2InputPort final: public LV2Port
    {
        private:
            const float *data; // host buffer, or null
            float        value;
            float        prev_value; // at the last pre_process
            float        host_value; // the host's value the current one came from; NaN: none

        public:
            // Host thread.
            LV2InputPort(const port_t *meta, LV2Extensions *ext);

        public:
            // Audio thread.
            virtual float getValue() override;
            // Audio thread: true when the value differs from the last cycle's
            // (a NaN always counts as a change).
            virtual bool pre_process(size_t) override
            {
                if ((lv2_index >= 0) && (data != nullptr))
                {
                    const float v = *data;
                    // A NaN never matches, so it counts as a change every cycle.
                    if ((v == v) && (memcmp(&v, &host_value, sizeof(v)) == 0))
                        return false;
                    return take(v);
                }
                return take_current();
            }
            virtual void     bind(void *data) override;
            virtual bool     serialize() override;
            virtual void     deserialize(const LV2_Atom *atom) override;
            virtual LV2_URID get_type_urid() override;
            // Host thread (state): only a port without an LV2 index keeps its
            // value in the state.
            virtual void save() override;
            virtual void restore() override;

        private:
            bool take(float v);
            bool take_current();
    };

    // Control output and meter: written to the host buffer after processing
    // and reported to the editor while it changes. A peak meter keeps the
    // largest magnitude written in a cycle. The value rule is prepared from
    // the description once, and an output without a host buffer writes to a
    // place of its own, so that a write tests no flags and handing the value
    // on tests no buffer.
    class LV2OutputPort: public LV2Port
    {
        private:
            float *data;       // host buffer, or unconnected
            float  sent_value; // at the last post_process

        protected:
            float         value;
            output_rule_t rule;

        private:
            float unconnected; // written instead of a host buffer

        public:
            // Host thread.
            LV2OutputPort(const port_t *meta, LV2Extensions *ext);

        public:
            // Audio thread.
            virtual float getValue() override;
            virtual void  setValue(float value) override;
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
                // A row member's meter keeps its value for the editor's messages.
                if (lv2_index >= 0)
                    value = output_control_reset(rule, value);
            }
            virtual void     bind(void *data) override;
            virtual bool     serialize() override;
            virtual LV2_URID get_type_urid() override;
            virtual bool     tx_pending() override;
            // Any thread: only a peak meter has a step before the cycle.
            bool is_peak() const { return rule.peak; }
            // Audio thread: the steps of the cycle for a list of one kind,
            // which knows whether its ports start at 0: the value to the
            // host, and a peak meter's start at 0.
            void hand_on()
            {
                *data      = value;
                sent_value = value;
            }
            void reset_peak() { value = 0.0f; }
    };

    // The outputs the adapter creates, one class for each kind, so that the
    // plug-in's write tests no flag: an output that is not a peak meter...
    class LV2PlainOutputPort final: public LV2OutputPort
    {
        public:
            // Host thread: meta has no FLAG_PEAK.
            LV2PlainOutputPort(const port_t *meta, LV2Extensions *ext):
                LV2OutputPort(meta, ext) {}

        public:
            // Audio thread.
            virtual void setValue(float v) override { value = output_control_limit(rule, v); }
    };

    // ... a peak meter...
    class LV2PeakOutputPort final: public LV2OutputPort
    {
        public:
            // Host thread: meta has FLAG_PEAK.
            LV2PeakOutputPort(const port_t *meta, LV2Extensions *ext):
                LV2OutputPort(meta, ext) {}

        public:
            // Audio thread.
            virtual void setValue(float v) override { value = output_control_peak(value, output_control_limit(rule, v)); }
    };

    // ... and a peak meter whose range starts at 0 (output_peak_from_zero()),
    // which the cycle starts at 0.
    class LV2PeakFromZeroOutputPort final: public LV2OutputPort
    {
        public:
            // Host thread: meta has FLAG_PEAK and a range from 0.
            LV2PeakFromZeroOutputPort(const port_t *meta, LV2Extensions *ext):
                LV2OutputPort(meta, ext) {}

        public:
            // Audio thread.
            virtual void setValue(float v) override { value = output_peak_from_zero_value(rule, value, v); }
    };
}

#endif // URX_CONTAINER_LV2_LV2_CONTROL_PORTS_H_
