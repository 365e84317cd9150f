#ifndef URX_TESTS_SUPPORT_TEST_HOST_H_
#define URX_TESTS_SUPPORT_TEST_HOST_H_

#include <stddef.h>
#include <vector>

#include <core/plugin.h>
#include <support/test_port.h>
#include <support/test_wrapper.h>

namespace urx
{
    namespace test
    {
        // A minimal adapter: one port object per entry of the plug-in's port
        // list, in list order, then init() with itself as the wrapper, and
        // the processing cycle of the adapters. It owns the
        // plug-in and the ports and destroys them on destruction.
        class TestHost
        {
            private:
                plugin_t                       *plugin;
                TestWrapper                     wrapper;
                std::vector<IPort *>            ports;
                std::vector<TestAudioPort *>    audio_in;
                std::vector<TestAudioPort *>    audio_out;
                bool                            update_pending;

            public:
                // Takes ownership of the plug-in.
                explicit TestHost(plugin_t *plugin);
                ~TestHost();

                TestHost(const TestHost &) = delete;
                TestHost &operator = (const TestHost &) = delete;

            public:
                plugin_t           *get()               { return plugin; }
                TestWrapper        *host_wrapper()      { return &wrapper; }

                // Null when no port has that id or it has another role.
                IPort              *port(const char *id);
                TestControlPort    *control(const char *id);
                TestMeterPort      *meter(const char *id);
                TestMeshPort       *mesh(const char *id);

                // A control value for the next cycle; fails the test when
                // the control does not exist.
                void                set(const char *id, float value);
                // A meter's last value; NaN when the meter does not exist.
                float               level(const char *id);

                size_t              inputs() const      { return audio_in.size(); }
                size_t              outputs() const     { return audio_out.size(); }

                // One audio block on the buffers bound to the audio ports,
                // through the adapters' processing cycle.
                void                cycle(size_t samples);

                // samples frames in host blocks of at most block frames; in
                // and out hold one buffer per audio input and output, in
                // port-list order.
                void                run(float * const *in, float * const *out, size_t samples, size_t block);
        };
    }
}

#endif // URX_TESTS_SUPPORT_TEST_HOST_H_
