#ifndef URX_TESTS_CONTAINER_JACK_SUPPORT_CHILD_PROCESS_H_
#define URX_TESTS_CONTAINER_JACK_SUPPORT_CHILD_PROCESS_H_

#include <sys/types.h>
#include <string>
#include <vector>

namespace urx
{
    namespace test
    {
        // A program the test runs, with standard output and error in files;
        // killed by its process id when the test leaves it running.
        class ChildProcess
        {
            private:
                pid_t           pid = -1;
                int             status = -1;
                std::string     out_path;
                std::string     err_path;

            public:
                ChildProcess() = default;
                ~ChildProcess();

                ChildProcess(const ChildProcess &) = delete;
                ChildProcess &operator = (const ChildProcess &) = delete;

            public:
                // argv[0] is the program's path.
                bool            start(const std::vector<std::string> &argv);
                // The exit code (0..255) once it ended within timeout seconds;
                // -1 when it did not, -2 when a signal ended it.
                int             wait(double timeout);
                bool            running();
                void            kill_now();

                std::string     out() const;
                std::string     err() const;
        };

        // Runs a program to its end (within 60 s) and gives its exit code;
        // its standard output into *out when out is not null.
        int run_program(const std::vector<std::string> &argv, std::string *out = nullptr);

        // The file's content, or empty.
        std::string read_file(const std::string &path);
    }
}

#endif // URX_TESTS_CONTAINER_JACK_SUPPORT_CHILD_PROCESS_H_
