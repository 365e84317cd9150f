#ifndef URX_CONTAINER_JACK_JACK_PATH_PORT_H_
#define URX_CONTAINER_JACK_JACK_PATH_PORT_H_

#include <container/jack/jack_path.h>
#include <container/jack/jack_port.h>

namespace urx
{
    // A file path chosen in the editor.
    class JACKPathPort: public JACKPort
    {
        private:
            jack_path_t path;

        public:
            // GTK thread.
            JACKPathPort(const port_t *meta, JACKWrapper *wrapper);

        public:
            // Any thread: the jack_path_t.
            virtual void *getBuffer() override;
            // Process thread: true while a path waits to be accepted, so the
            // plug-in's settings run until it takes it.
            virtual bool pre_process(size_t samples) override;
    };
}

#endif // URX_CONTAINER_JACK_JACK_PATH_PORT_H_
