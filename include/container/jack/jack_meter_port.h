#ifndef URX_CONTAINER_JACK_JACK_METER_PORT_H_
#define URX_CONTAINER_JACK_JACK_METER_PORT_H_

#include <atomic>

#include <container/jack/jack_port.h>

namespace urx
{
    // A meter: the plug-in writes it, the editor side reads it. A peak meter
    // keeps the largest magnitude until the editor side takes it.
    class JACKMeterPort: public JACKPort
    {
        private:
            std::atomic<float> value;

        public:
            // GTK thread.
            JACKMeterPort(const port_t *meta, JACKWrapper *wrapper);

        public:
            // Any thread.
            virtual float getValue() override;
            // Process thread: limited to the port's range.
            virtual void setValue(float v) override;

            // GTK thread: the value, and the peak restarts at 0 in the same
            // step.
            float syncValue();
    };
}

#endif // URX_CONTAINER_JACK_JACK_METER_PORT_H_
