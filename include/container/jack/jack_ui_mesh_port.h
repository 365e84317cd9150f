#ifndef URX_CONTAINER_JACK_JACK_UI_MESH_PORT_H_
#define URX_CONTAINER_JACK_JACK_UI_MESH_PORT_H_

#include <container/jack/jack_mesh_port.h>
#include <container/jack/jack_ui_port.h>

namespace urx
{
    // A mesh as the editor sees it: its own copy of the last curves the
    // plug-in handed over. GTK thread.
    class JACKUIMeshPort: public JACKUIPort
    {
        private:
            mesh_t *mesh; // null when the allocation failed

        public:
            explicit JACKUIMeshPort(JACKMeshPort *port);
            virtual ~JACKUIMeshPort() override;

        public:
            virtual void *getBuffer() override;
            // Copies a filled processing-side mesh, non-finite values made
            // finite, and hands it back empty.
            virtual bool sync() override;
    };
}

#endif // URX_CONTAINER_JACK_JACK_UI_MESH_PORT_H_
