#ifndef URX_TESTS_CONTAINER_JACK_SUPPORT_JACK_SERVER_H_
#define URX_TESTS_CONTAINER_JACK_SUPPORT_JACK_SERVER_H_

#include <sys/types.h>
#include <string>

namespace urx
{
    namespace test
    {
        // True when a server of that name accepts a client now.
        bool server_answers(const std::string &name);

        // A JACK server of the test's own: jackd on the dummy driver under a
        // name no running server has, which JACK_DEFAULT_SERVER then names
        // for this process and its children. Stopped by its process id.
        class JackServer
        {
            private:
                static constexpr int NAMES = 16;

                pid_t           pid = -1;
                std::string     server_name;

            public:
                JackServer() = default;
                ~JackServer();

                JackServer(const JackServer &) = delete;
                JackServer &operator = (const JackServer &) = delete;

            public:
                // True once a client can connect (within 30 s).
                bool                start(unsigned period = 1024, unsigned rate = 48000);
                // SIGTERM and wait for it to end.
                void                stop();
                bool                running() const { return pid > 0; }
                const std::string  &name() const { return server_name; }
        };
    }
}

#endif // URX_TESTS_CONTAINER_JACK_SUPPORT_JACK_SERVER_H_
