#ifndef URX_CONTAINER_VST_VST_PATH_PORT_H_
#define URX_CONTAINER_VST_VST_PATH_PORT_H_

#include <container/vst/vst_path.h>
#include <container/vst/vst_port.h>

namespace urx
{
    // Path: a file path from the editor or the bank chunk.
    class VSTPathPort: public VSTPort
    {
        public:
            // Longest text a chunk entry holds.
            static constexpr size_t CHUNK_TEXT_MAX = 32767;

        protected:
            vst_path_t path;

        public:
            // Host thread.
            VSTPathPort(const port_t *meta, AEffect *effect, vst_host_callback_t master);

        public:
            // Audio thread.
            virtual void *getBuffer() override;
            virtual bool  pre_process(size_t samples) override;
            // Host thread: a length prefix of one byte below 128, else two
            // (0x80 | high byte, low byte), then the text without NUL.
            virtual size_t  serial_size() override;
            virtual ssize_t serialize(void *buf, size_t size) override;
            virtual ssize_t deserialize(const void *buf, size_t size) override;

        public:
            vst_path_t *get_path() { return &path; }
    };
}

#endif // URX_CONTAINER_VST_VST_PATH_PORT_H_
