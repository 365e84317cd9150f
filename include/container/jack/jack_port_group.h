#ifndef URX_CONTAINER_JACK_JACK_PORT_GROUP_H_
#define URX_CONTAINER_JACK_JACK_PORT_GROUP_H_

#include <stddef.h>
#include <atomic>

#include <container/jack/jack_port.h>

namespace urx
{
    // The selector of a port set: the row it holds is an integer below the
    // number of rows. A row change alone does not ask for update_settings.
    class JACKPortGroup: public JACKPort
    {
        private:
            std::atomic<float> value; // the selected row
            size_t             row_count;

        public:
            // GTK thread.
            JACKPortGroup(const port_t *meta, JACKWrapper *wrapper);

        public:
            // Any thread.
            virtual float getValue() override;
            // GTK thread: the row v names, truncated; other values are ignored.
            virtual void setValue(float v) override;

            size_t rows() const { return row_count; }
    };
}

#endif // URX_CONTAINER_JACK_JACK_PORT_GROUP_H_
