#ifndef URX_CONTAINER_LV2UI_LV2UI_MESH_PORT_H_
#define URX_CONTAINER_LV2UI_LV2UI_MESH_PORT_H_

#include <stddef.h>
#include <stdint.h>

#include <container/lv2ui/lv2ui_port.h>
#include <core/mesh.h>

namespace urx
{
    // Float curves from the processing side's mesh messages. The mesh is one
    // block laid out as the processing side lays out its own: header, one
    // URID per buffer, then the 16-byte aligned rows.
    class LV2UIMeshPort: public LV2UIPort
    {
        protected:
            size_t    items;      // floats per buffer
            size_t    dimensions; // buffers
            LV2_URID  urid_items;
            LV2_URID  urid_dimensions;
            mesh_t   *mesh;           // null when allocation failed
            LV2_URID *urid_dimension; // one per buffer, inside the mesh block
            bool      valid;          // the last message was read whole

        public:
            LV2UIMeshPort(const port_t *meta, LV2Extensions *ext);
            virtual ~LV2UIMeshPort() override;

        public:
            // The mesh while the last message was valid, else null.
            virtual void    *getBuffer() override;
            virtual LV2_URID get_type_urid() override;
            // The whole mesh message object.
            virtual void deserialize(const LV2_Atom *atom) override;

        private:
            bool read_message(const LV2_Atom_Object *obj);
    };
}

#endif // URX_CONTAINER_LV2UI_LV2UI_MESH_PORT_H_
