#ifndef URX_CONTAINER_VST_VST_MESH_PORT_H_
#define URX_CONTAINER_VST_VST_MESH_PORT_H_

#include <container/vst/vst_port.h>
#include <core/mesh.h>

namespace urx
{
    // Any thread, outside processing: a mesh of the port's dimensions (step
    // buffers of start floats), header and rows rounded up to 64 bytes;
    // null when the allocation fails.
    mesh_t *vst_create_mesh(const port_t *meta);

    // Mesh: curves the plug-in fills and the editor copies.
    class VSTMeshPort: public VSTPort
    {
        protected:
            mesh_t *mesh;

        public:
            // Host thread.
            VSTMeshPort(const port_t *meta, AEffect *effect, vst_host_callback_t master);
            virtual ~VSTMeshPort() override;

        public:
            // Host thread: false when the mesh could not be allocated.
            bool init();
            // Audio thread.
            virtual void *getBuffer() override;
    };
}

#endif // URX_CONTAINER_VST_VST_MESH_PORT_H_
