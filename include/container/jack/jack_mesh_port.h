#ifndef URX_CONTAINER_JACK_JACK_MESH_PORT_H_
#define URX_CONTAINER_JACK_JACK_MESH_PORT_H_

#include <container/jack/jack_port.h>
#include <core/mesh.h>

namespace urx
{
    // Any thread: an empty mesh laid out for the description (step arrays of
    // start floats, 64-byte aligned); null when the description's sizes are
    // not counts or the allocation fails. Free it with mesh_t::destroy().
    mesh_t *jack_create_mesh(const port_t *meta);

    // Curves from the plug-in to the editor side, handed over by the mesh's
    // state word.
    class JACKMeshPort: public JACKPort
    {
        private:
            mesh_t *mesh; // null until init()

        public:
            // GTK thread.
            JACKMeshPort(const port_t *meta, JACKWrapper *wrapper);
            virtual ~JACKMeshPort() override;

        public:
            // GTK thread.
            virtual status_t init() override;
            virtual void     destroy() override;
            // Any thread.
            virtual void *getBuffer() override;
    };
}

#endif // URX_CONTAINER_JACK_JACK_MESH_PORT_H_
