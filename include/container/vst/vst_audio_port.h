#ifndef URX_CONTAINER_VST_VST_AUDIO_PORT_H_
#define URX_CONTAINER_VST_VST_AUDIO_PORT_H_

#include <container/vst/vst_port.h>

namespace urx
{
    // Audio: the host's sample array of the current processing call.
    class VSTAudioPort: public VSTPort
    {
        protected:
            float *buffer;

        public:
            // Host thread.
            VSTAudioPort(const port_t *meta, AEffect *effect, vst_host_callback_t master);

        public:
            // Audio thread.
            virtual void *getBuffer() override;
            void          bind(float *data) { buffer = data; }
    };
}

#endif // URX_CONTAINER_VST_VST_AUDIO_PORT_H_
