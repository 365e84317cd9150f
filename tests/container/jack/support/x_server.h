#ifndef URX_TESTS_CONTAINER_JACK_SUPPORT_X_SERVER_H_
#define URX_TESTS_CONTAINER_JACK_SUPPORT_X_SERVER_H_

#include <sys/types.h>
#include <string>

namespace urx
{
    namespace test
    {
        // An X server of the test's own: Xvfb on a display it picks itself
        // (-displayfd), with a screen wide enough for the widest editor;
        // DISPLAY then names it for this process and its children. Stopped
        // by its process id.
        class XServer
        {
            private:
                pid_t           pid = -1;
                std::string     number;

            public:
                XServer() = default;
                ~XServer();

                XServer(const XServer &) = delete;
                XServer &operator = (const XServer &) = delete;

            public:
                bool                start(unsigned width = 2560, unsigned height = 1600);
                void                stop();
                // ":<number>"
                std::string         display() const { return ":" + number; }
        };
    }
}

#endif // URX_TESTS_CONTAINER_JACK_SUPPORT_X_SERVER_H_
