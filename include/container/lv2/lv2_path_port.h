#ifndef URX_CONTAINER_LV2_LV2_PATH_PORT_H_
#define URX_CONTAINER_LV2_LV2_PATH_PORT_H_

#include <stddef.h>

#include <container/lv2/lv2_path.h>
#include <container/lv2/lv2_port.h>

namespace urx
{
    // A file path chosen in the editor: it arrives in messages or from the
    // host's state and is kept in the state while it is not empty.
    class LV2PathPort: public LV2Port
    {
        protected:
            lv2_path_t path;

        public:
            // Host thread.
            LV2PathPort(const port_t *meta, LV2Extensions *ext);

        public:
            // Audio thread.
            virtual void *getBuffer() override;
            // Audio thread: true while a path waits to be accepted.
            virtual bool     pre_process(size_t samples) override;
            virtual bool     serialize() override;
            virtual void     deserialize(const LV2_Atom *atom) override;
            virtual LV2_URID get_type_urid() override;
            // Host thread (state).
            virtual void save() override;
            virtual void restore() override;
    };
}

#endif // URX_CONTAINER_LV2_LV2_PATH_PORT_H_
