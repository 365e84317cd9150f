#ifndef URX_CONTAINER_LV2UI_LV2UI_PATH_PORT_H_
#define URX_CONTAINER_LV2UI_LV2UI_PATH_PORT_H_

#include <stddef.h>
#include <stdint.h>

#include <container/lv2ui/lv2ui_port.h>

namespace urx
{
    // Room for a path, NUL included.
    constexpr size_t LV2UI_PATH_SIZE = 4096;

    // A file path chosen in the editor.
    class LV2UIPathPort: public LV2UIPort
    {
        protected:
            char path[LV2UI_PATH_SIZE];

        public:
            LV2UIPathPort(const port_t *meta, LV2Extensions *ext);

        public:
            virtual void *getBuffer() override;
            // The editor's choice, cut at 4095 bytes, then sent.
            virtual void     write(const void *data, size_t size) override;
            virtual LV2_URID get_type_urid() override;
            virtual bool     serialize() override;
            virtual void     deserialize(const LV2_Atom *atom) override;

        private:
            void take(const void *data, size_t size);
    };
}

#endif // URX_CONTAINER_LV2UI_LV2UI_PATH_PORT_H_
