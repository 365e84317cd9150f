#ifndef URX_CONTAINER_JACK_JACK_CONTROL_PORT_H_
#define URX_CONTAINER_JACK_JACK_CONTROL_PORT_H_

#include <atomic>

#include <container/jack/jack_port.h>

namespace urx
{
    // A control value: the editor side stores a pending value, which the
    // next cycle takes over and reports as a change.
    class JACKControlPort: public JACKPort
    {
        private:
            std::atomic<float> pending; // written by the editor side
            std::atomic<float> value;   // read by the plug-in

        public:
            // GTK thread.
            JACKControlPort(const port_t *meta, JACKWrapper *wrapper);

        public:
            // Process thread.
            virtual float getValue() override;
            // Process thread: true when the pending value differs (a NaN
            // always does).
            virtual bool pre_process(size_t samples) override;

            // GTK thread: the value for the next cycle, limited to the
            // port's range.
            void updateValue(float v);
    };
}

#endif // URX_CONTAINER_JACK_JACK_CONTROL_PORT_H_
