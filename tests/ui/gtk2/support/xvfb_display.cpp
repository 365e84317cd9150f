/*
 * Runs the tests against an Xvfb process started for them. SetUp() forks the server, waits on a
 * pipe for its display number, then sets DISPLAY and the home folder before GTK opens the display.
 * TearDown() stops the server and removes the home object.
 */
#include <ui/gtk2/support/xvfb_display.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtk/gtk.h>
#include <dsp/dsp.h>

namespace urx
{
    namespace test
    {
        void XvfbEnvironment::SetUp()
        {
            int fds[2];
            // Close-on-exec keeps both ends out of programs started later; the child lifts it for
            // the write end alone.
            ASSERT_EQ(0, pipe2(fds, O_CLOEXEC));

            pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0)
            {
                // The server ends with the test program, also when that
                // one crashes or is killed before its tear-down.
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                // If the parent died before prctl() took effect, no signal will come; the child
                // then already belongs to process 1.
                if (getppid() == 1)
                    _exit(127);
                // The write end survives exec; Xvfb prints the display
                // number there once it accepts connections.
                fcntl(fds[1], F_SETFD, 0);
                int null = open("/dev/null", O_WRONLY);
                if (null >= 0)
                {
                    dup2(null, STDOUT_FILENO);
                    dup2(null, STDERR_FILENO);
                }
                std::string fd = std::to_string(fds[1]);
                execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2560x1600x24",
                       "-nolisten", "tcp", "-noreset", (char *)NULL);
                _exit(127);
            }
            // While this copy stayed open, a server that failed to start would never cause end of
            // file, and the read below would block forever.
            close(fds[1]);

            std::string number;
            char c;
            while ((read(fds[0], &c, 1) == 1) && (c != '\n'))
                number += c;
            close(fds[0]);
            ASSERT_FALSE(number.empty()) << "Xvfb did not start (is the xvfb package installed?)";

            display = ":" + number;
            setenv("DISPLAY", display.c_str(), 1);
            home = new TempHome();
            // GTK keeps its list of recent files there.
            g_mkdir_with_parents((home->dir + "/.local/share").c_str(), 0700);
            dsp::init();
            ASSERT_TRUE(gtk_init_check(NULL, NULL)) << "GTK could not open display " << display;
        }

        // The process id guard covers a failed fork. waitpid() reaps the server, so no zombie
        // remains.
        void XvfbEnvironment::TearDown()
        {
            if (pid > 0)
            {
                kill(pid, SIGTERM);
                waitpid(pid, NULL, 0);
                pid = -1;
            }
            delete home;
            home = nullptr;
        }
    }
}
