#ifndef URX_CONTAINER_JACK_JACK_UI_PATH_PORT_H_
#define URX_CONTAINER_JACK_JACK_UI_PATH_PORT_H_

#include <container/jack/jack_path_port.h>
#include <container/jack/jack_ui_port.h>

namespace urx
{
    // A file path as the editor sees it. GTK thread.
    class JACKUIPathPort: public JACKUIPort
    {
        private:
            jack_path_t *path; // the processing side's, or null
            char         text[jack_path_t::PATH_MAX_BYTES];

        public:
            explicit JACKUIPathPort(JACKPathPort *port);

        public:
            // The path text.
            virtual void *getBuffer() override;
            // Keeps the text (cut to 4095 bytes) and submits it; may sleep
            // while the process thread holds the path's lock.
            virtual void write(const void *data, size_t size) override;
    };
}

#endif // URX_CONTAINER_JACK_JACK_UI_PATH_PORT_H_
