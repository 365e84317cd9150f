#ifndef URX_CONTAINER_LV2UI_LV2UI_FLOAT_PORT_H_
#define URX_CONTAINER_LV2UI_LV2UI_FLOAT_PORT_H_

#include <stddef.h>
#include <stdint.h>

#include <container/lv2ui/lv2ui_port.h>

namespace urx
{
    // A control or meter value.
    class LV2UIFloatPort: public LV2UIPort
    {
        protected:
            float value;

        public:
            LV2UIFloatPort(const port_t *meta, LV2Extensions *ext);

        public:
            virtual float getValue() override;
            // The editor's edit: to the host on the port's LV2 index, else
            // as a state change.
            virtual void setValue(float value) override;
            // Only a 4-byte float.
            virtual void     notify(const void *buffer, size_t format, size_t size) override;
            virtual LV2_URID get_type_urid() override;
            virtual bool     serialize() override;
            virtual void     deserialize(const LV2_Atom *atom) override;

        protected:
            // The rule of every value from outside the editor.
            void take(float v);
    };

    // A meter, which also takes the host's peak records.
    class LV2UIPeakPort: public LV2UIFloatPort
    {
        public:
            LV2UIPeakPort(const port_t *meta, LV2Extensions *ext);

        public:
            // A 4-byte float or the peak of a 12-byte peak record.
            virtual void notify(const void *buffer, size_t format, size_t size) override;
    };
}

#endif // URX_CONTAINER_LV2UI_LV2UI_FLOAT_PORT_H_
