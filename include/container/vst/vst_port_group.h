#ifndef URX_CONTAINER_VST_VST_PORT_GROUP_H_
#define URX_CONTAINER_VST_VST_PORT_GROUP_H_

#include <atomic>

#include <container/vst/vst_port.h>

namespace urx
{
    // Port set: its value selects one of the rows of its members.
    class VSTPortGroup: public VSTPort
    {
        protected:
            std::atomic<int32_t> value; // selected row
            size_t               member_count;
            size_t               row_count;

        public:
            // Host thread.
            VSTPortGroup(const port_t *meta, AEffect *effect, vst_host_callback_t master);

        public:
            // Any thread.
            virtual float getValue() override;
            // Any thread: taken when it names a row.
            virtual void    setValue(float v) override;
            virtual size_t  serial_size() override;
            virtual ssize_t serialize(void *buf, size_t size) override;
            // Host thread: a row outside the set is read and ignored.
            virtual ssize_t deserialize(const void *buf, size_t size) override;

        public:
            size_t rows() const { return row_count; }
            size_t members() const { return member_count; }
    };
}

#endif // URX_CONTAINER_VST_VST_PORT_GROUP_H_
