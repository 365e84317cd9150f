/*
 * Starts Xvfb as a child process and learns through a pipe which display it took. start() blocks
 * on that pipe until a line arrives or the write end closes, then exports DISPLAY; stop() ends and
 * reaps the child, and the destructor calls it.
 */
#include <container/jack/support/x_server.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace urx
{
    namespace test
    {
        XServer::~XServer()
        {
            stop();
        }

        bool XServer::start(unsigned width, unsigned height)
        {
            int fds[2];
            // Close-on-exec keeps both ends out of the new program; the child lifts it from the
            // write end alone.
            if (pipe2(fds, O_CLOEXEC) != 0)
                return false;
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";

            pid = fork();
            if (pid < 0)
                return false;
            if (pid == 0)
            {
                // Gone with the test, also when it crashes.
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                // Xvfb writes the display number there once it accepts
                // connections.
                fcntl(fds[1], F_SETFD, 0);
                int null = open("/dev/null", O_WRONLY);
                if (null >= 0)
                {
                    dup2(null, STDOUT_FILENO);
                    dup2(null, STDERR_FILENO);
                }
                const std::string fd = std::to_string(fds[1]);
                execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                       "-nolisten", "tcp", "-noreset", (char *)NULL);
                _exit(127);
            }
            // While the parent kept its copy open, read() would not see end of file if Xvfb exited
            // without writing a number.
            close(fds[1]);

            char c;
            while ((read(fds[0], &c, 1) == 1) && (c != '\n'))
                number += c;
            close(fds[0]);
            if (number.empty())
                return false;
            setenv("DISPLAY", display().c_str(), 1);
            return true;
        }

        void XServer::stop()
        {
            // No child to end: kill() with -1 would signal every process it may.
            if (pid <= 0)
                return;
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
}
