#ifndef URX_TESTS_UI_SUPPORT_TEST_UI_PORT_H_
#define URX_TESTS_UI_SUPPORT_TEST_UI_PORT_H_

#include <string>
#include <core/mesh.h>
#include <vector>
#include <ui/ui_port.h>
#include <ui/ui_port_listener.h>

namespace urx
{
    namespace test
    {
        // A host UI port as an adapter would give it: a value starting at
        // the description's default, for path ports a text and for mesh
        // ports a mesh of the description's size.
        class TestUIPort: public IUIPort
        {
            public:
                float           value;
                std::string     path;
                int             writes = 0;
                mesh_t         *mesh   = nullptr;   // mesh ports only

            public:
                explicit TestUIPort(const port_t *meta);
                virtual ~TestUIPort();

                // Fills the mesh as the processing side hands it over: one
                // array per buffer, all of the same length.
                void            fill_mesh(const std::vector<std::vector<float>> &arrays);

            public:
                virtual void    write(const void *data, size_t size);
                virtual void   *getBuffer();
                virtual float   getValue();
                virtual void    setValue(float v);
        };

        // Counts notifications and remembers the ports that sent them.
        class CountingListener: public IUIPortListener
        {
            public:
                std::vector<IUIPort *>  seen;

            public:
                virtual void    notify(IUIPort *port) { seen.push_back(port); }
        };

        // A control description with a range, for tests that need one.
        port_t make_control(const char *id, float min = 0.0f, float max = 10.0f, float start = 0.0f,
                            int unit = 0, int flags = 0x06);
    }
}

#endif // URX_TESTS_UI_SUPPORT_TEST_UI_PORT_H_
