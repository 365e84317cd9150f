#ifndef URX_TESTS_SUPPORT_TEST_PORT_H_
#define URX_TESTS_SUPPORT_TEST_PORT_H_

#include <stddef.h>

#include <core/mesh.h>
#include <core/port.h>

// Port objects of the test host, one class per role, the way an adapter
// derives its own. The "host side" members stand for what a host or an
// editor does to the port between processing cycles.

namespace urx
{
    namespace test
    {
        // Audio: the host points the port at its buffer before each cycle.
        class TestAudioPort: public IPort
        {
            private:
                float          *buffer;

            public:
                explicit TestAudioPort(const port_t *meta);

                void            bind(float *buf)    { buffer = buf; }
                virtual void   *getBuffer() override;
        };

        // Control input: a value written by the host becomes current in the
        // next pre_process, which then reports the change.
        class TestControlPort: public IPort
        {
            private:
                float           value;
                float           pending;
                bool            changed;

            public:
                explicit TestControlPort(const port_t *meta);

                // Host side.
                void            set(float v);

                virtual float   getValue() override;
                virtual bool    pre_process(size_t samples) override;
        };

        // Meter: the last value the plug-in wrote; a peak meter keeps the
        // largest magnitude of the cycle and restarts at 0 in pre_process.
        class TestMeterPort: public IPort
        {
            private:
                float           value;

            public:
                explicit TestMeterPort(const port_t *meta);

                virtual float   getValue() override;
                virtual void    setValue(float v) override;
                virtual bool    pre_process(size_t samples) override;
        };

        // Mesh: arrays sized by the port description (step buffers of start
        // floats), each 64-byte aligned.
        class TestMeshPort: public IPort
        {
            private:
                mesh_t         *mesh;

            public:
                explicit TestMeshPort(const port_t *meta);
                virtual ~TestMeshPort() override;

                virtual void   *getBuffer() override;

                // Editor side: true when data was ready; it is then handed
                // back as empty.
                bool            consume();
                mesh_t         *get()   { return mesh; }
        };
    }
}

#endif // URX_TESTS_SUPPORT_TEST_PORT_H_
