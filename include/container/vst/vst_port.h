#ifndef URX_CONTAINER_VST_VST_PORT_H_
#define URX_CONTAINER_VST_VST_PORT_H_

#include <stddef.h>
#include <sys/types.h>

#include <container/vst/vst_interface.h>
#include <core/port.h>

namespace urx
{
    // One port of a VST instance as the plug-in sees it. Besides the IPort
    // operations it takes values from the editor and the bank chunk, and
    // writes and reads its value in the chunk. The base stores nothing.
    class VSTPort: public IPort
    {
        protected:
            AEffect            *effect;
            vst_host_callback_t master;
            ssize_t             param_index; // -1: not a parameter

        public:
            // Host thread.
            VSTPort(const port_t *meta, AEffect *effect, vst_host_callback_t master);
            virtual ~VSTPort() override;

        public:
            // Editor or host thread: a value from the editor or the bank
            // chunk; nothing here.
            virtual void writeValue(float value);
            // Host thread: bytes the value needs in the bank chunk; 0 when it
            // is not stored.
            virtual size_t serial_size();
            // Host thread: writes the value into at most size bytes; bytes
            // written, -1 when they do not fit.
            virtual ssize_t serialize(void *buf, size_t size);
            // Host thread: reads and applies the value from at most size
            // bytes; bytes read, 0 or less when they hold no value.
            virtual ssize_t deserialize(const void *buf, size_t size);

        public:
            ssize_t get_param_index() const { return param_index; }
            void    set_param_index(ssize_t i) { param_index = i; }
    };
}

#endif // URX_CONTAINER_VST_VST_PORT_H_
