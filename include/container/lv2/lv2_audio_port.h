#ifndef URX_CONTAINER_LV2_LV2_AUDIO_PORT_H_
#define URX_CONTAINER_LV2_LV2_AUDIO_PORT_H_

#include <container/lv2/lv2_port.h>

namespace urx
{
    // A port whose buffer is the host's memory as the host connected it.
    class LV2RawPort: public LV2Port
    {
        protected:
            void *data; // host buffer, or null

        public:
            // Host thread.
            LV2RawPort(const port_t *meta, LV2Extensions *ext);

        public:
            // Audio thread.
            virtual void *getBuffer() override;
            virtual void  bind(void *data) override;
    };

    // Audio: the host's sample array of the current run.
    class LV2AudioPort: public LV2RawPort
    {
        public:
            // Host thread.
            LV2AudioPort(const port_t *meta, LV2Extensions *ext);
    };
}

#endif // URX_CONTAINER_LV2_LV2_AUDIO_PORT_H_
