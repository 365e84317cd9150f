#ifndef URX_CONTAINER_LV2_LV2_PORT_GROUP_H_
#define URX_CONTAINER_LV2_LV2_PORT_GROUP_H_

#include <stddef.h>
#include <stdint.h>

#include <container/lv2/lv2_port.h>

namespace urx
{
    // Selector of a port set: the row it holds is an integer below the
    // number of rows. A row change alone does not ask for update_settings.
    class LV2PortGroup: public LV2Port
    {
        protected:
            float  value; // the selected row
            size_t row_count;

        public:
            // Host thread.
            LV2PortGroup(const port_t *meta, LV2Extensions *ext);

        public:
            // Audio thread.
            virtual float    getValue() override;
            virtual bool     serialize() override;
            virtual void     deserialize(const LV2_Atom *atom) override;
            virtual LV2_URID get_type_urid() override;
            // Host thread (state): only without an LV2 index, which selectors
            // never have.
            virtual void save() override;
            virtual void restore() override;

        private:
            // A row number is taken only when it names a row.
            void take_row(int32_t row);
    };
}

#endif // URX_CONTAINER_LV2_LV2_PORT_GROUP_H_
