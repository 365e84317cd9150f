#ifndef URX_CONTAINER_LV2_LV2_CONTROL_PORTS_H_
#define URX_CONTAINER_LV2_LV2_CONTROL_PORTS_H_

#include <stddef.h>

#include <container/lv2/lv2_port.h>

namespace urx
{
    // Control input. A port with an LV2 index takes the host's value in
    // pre_process; one without (a port-set row member) takes values from
    // state-change messages and the host's state.
    class LV2InputPort: public LV2Port
    {
        protected:
            const float *data; // host buffer, or null
            float        value;
            float        prev_value; // at the last post_process

        public:
            // Host thread.
            LV2InputPort(const port_t *meta, LV2Extensions *ext);

        public:
            // Audio thread.
            virtual float    getValue() override;
            virtual bool     pre_process(size_t samples) override;
            virtual void     post_process(size_t samples) override;
            virtual void     bind(void *data) override;
            virtual bool     serialize() override;
            virtual void     deserialize(const LV2_Atom *atom) override;
            virtual LV2_URID get_type_urid() override;
            // Host thread (state): only a port without an LV2 index keeps its
            // value in the state.
            virtual void save() override;
            virtual void restore() override;
    };

    // Control output and meter: written to the host buffer after processing
    // and reported to the editor while it changes. A peak meter keeps the
    // largest magnitude written in a cycle.
    class LV2OutputPort: public LV2Port
    {
        protected:
            float *data;       // host buffer, or null
            float  sent_value; // at the last post_process
            float  value;

        public:
            // Host thread.
            LV2OutputPort(const port_t *meta, LV2Extensions *ext);

        public:
            // Audio thread.
            virtual float    getValue() override;
            virtual void     setValue(float value) override;
            virtual bool     pre_process(size_t samples) override;
            virtual void     post_process(size_t samples) override;
            virtual void     bind(void *data) override;
            virtual bool     serialize() override;
            virtual LV2_URID get_type_urid() override;
            virtual bool     tx_pending() override;
    };
}

#endif // URX_CONTAINER_LV2_LV2_CONTROL_PORTS_H_
