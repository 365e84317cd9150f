#ifndef URX_CONTAINER_LV2_LV2_MESH_PORT_H_
#define URX_CONTAINER_LV2_LV2_MESH_PORT_H_

#include <stddef.h>

#include <container/lv2/lv2_port.h>
#include <core/mesh.h>

namespace urx
{
    // Mesh state word of a mesh that was sent and is not yet handed back to
    // the plug-in: neither empty nor holding data.
    constexpr int32_t LV2_MESH_SENT = 0;

    // Float curves for the editor, sent as one mesh message. The mesh is a
    // single block: header, one URID per buffer, then the 16-byte aligned
    // rows. It starts sent, so the plug-in fills it only once the wrapper
    // released it.
    class LV2MeshPort: public LV2Port
    {
        protected:
            size_t    items;      // floats per buffer
            size_t    dimensions; // buffers
            LV2_URID  urid_items;
            LV2_URID  urid_dimensions;
            mesh_t   *mesh;           // null when allocation failed
            LV2_URID *urid_dimension; // one per buffer, inside the mesh block

        public:
            // Host thread.
            LV2MeshPort(const port_t *meta, LV2Extensions *ext);
            virtual ~LV2MeshPort() override;

        public:
            // Audio thread.
            virtual void    *getBuffer() override;
            virtual bool     tx_pending() override;
            virtual LV2_URID get_type_urid() override;
            // Audio thread: the properties of the mesh message; the mesh is
            // then sent.
            virtual bool serialize() override;

        public:
            // Audio thread: holds data for the editor.
            bool ready() const;
            // Audio thread: a sent mesh becomes empty for the plug-in. Inline,
            // as every pacing tick releases every mesh.
            void release()
            {
                if ((mesh == nullptr) || (mesh->mesh_state.load(std::memory_order_acquire) != LV2_MESH_SENT))
                    return;
                mesh->buffers = 0;
                mesh->items   = 0;
                mesh->mesh_state.store(MESH_EMPTY, std::memory_order_release);
            }
    };
}

#endif // URX_CONTAINER_LV2_LV2_MESH_PORT_H_
