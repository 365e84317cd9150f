#ifndef URX_CONTAINER_VST_VST_PARAMETER_PORT_H_
#define URX_CONTAINER_VST_VST_PARAMETER_PORT_H_

#include <stdint.h>

#include <atomic>

#include <container/vst/vst_port.h>

namespace urx
{
    // Control input: a VST parameter. The host sets and reads the value it
    // sees (normalized); the plug-in reads the plain value. Each field is one
    // 32-bit word written whole, so the host may call from any thread.
    class VSTParameterPort: public VSTPort
    {
        protected:
            std::atomic<float>    value;
            float                 prev_normalized; // at the last post_process
            std::atomic<float>    normalized;
            std::atomic<uint32_t> serial; // moves on every host set

        public:
            // Host thread.
            VSTParameterPort(const port_t *meta, AEffect *effect, vst_host_callback_t master);

        public:
            // Audio thread.
            virtual float getValue() override;
            virtual void  setValue(float v) override;
            virtual bool  pre_process(size_t samples) override;
            virtual void  post_process(size_t samples) override;
            // Editor or host thread: the value, then automation to the host.
            virtual void    writeValue(float v) override;
            virtual size_t  serial_size() override;
            virtual ssize_t serialize(void *buf, size_t size) override;
            virtual ssize_t deserialize(const void *buf, size_t size) override;

        public:
            // Any thread: the host's set (setParameter); ignored when x
            // equals the value the host sees.
            void     set_normalized(float x);
            float    get_normalized() const { return normalized.load(std::memory_order_relaxed); }
            uint32_t get_serial() const { return serial.load(std::memory_order_acquire); }
    };
}

#endif // URX_CONTAINER_VST_VST_PARAMETER_PORT_H_
