#ifndef URX_CONTAINER_LV2UI_LV2UI_PORT_GROUP_H_
#define URX_CONTAINER_LV2UI_LV2UI_PORT_GROUP_H_

#include <stddef.h>
#include <stdint.h>

#include <container/lv2ui/lv2ui_port.h>

namespace urx
{
    // Selector of a port set: the row it shows is an integer below the
    // number of rows, and every change of it goes to the processing side.
    class LV2UIPortGroup: public LV2UIPort
    {
        protected:
            size_t row_count;
            size_t member_count;
            size_t row;

        public:
            LV2UIPortGroup(const port_t *meta, LV2Extensions *ext);

        public:
            virtual float    getValue() override;
            virtual void     setValue(float value) override;
            virtual LV2_URID get_type_urid() override;
            virtual bool     serialize() override;
            virtual void     deserialize(const LV2_Atom *atom) override;
    };
}

#endif // URX_CONTAINER_LV2UI_LV2UI_PORT_GROUP_H_
