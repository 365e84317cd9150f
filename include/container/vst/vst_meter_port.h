#ifndef URX_CONTAINER_VST_VST_METER_PORT_H_
#define URX_CONTAINER_VST_VST_METER_PORT_H_

#include <atomic>

#include <container/vst/vst_port.h>

namespace urx
{
    // Meter or control output: written by the plug-in, read by the editor.
    // A peak meter keeps the largest magnitude until the editor takes it.
    class VSTMeterPort: public VSTPort
    {
        protected:
            std::atomic<float> value;

        public:
            // Host thread.
            VSTMeterPort(const port_t *meta, AEffect *effect, vst_host_callback_t master);

        public:
            // Audio thread.
            virtual float getValue() override;
            virtual void  setValue(float v) override;

        public:
            // Editor thread: the value, reset to 0 in the same step.
            float take_value() { return value.exchange(0.0f); }
    };
}

#endif // URX_CONTAINER_VST_VST_METER_PORT_H_
