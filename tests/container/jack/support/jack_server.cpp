#include <container/jack/support/jack_server.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <jack/jack.h>

namespace urx
{
    namespace test
    {
        bool server_answers(const std::string &name)
        {
            jack_status_t status;
            jack_client_t *c = jack_client_open("urx_test_probe",
                jack_options_t(JackNoStartServer | JackServerName), &status, name.c_str());
            if (c == nullptr)
                return false;
            jack_client_close(c);
            return true;
        }

        JackServer::~JackServer()
        {
            stop();
        }

        bool JackServer::start(unsigned period, unsigned rate)
        {
            const std::string p = std::to_string(period);
            const std::string r = std::to_string(rate);

            // A host holds only a few JACK servers at once, and JACK frees a
            // place that a server did not give back only for a server of
            // the same name: the names come from a small pool, each taken
            // when no server answers to it. Other programs' tests may hold
            // every place: then this waits for one, two minutes at most.
            for (int attempt = 0; attempt < 240; ++attempt)
            {
                server_name = "urx-jack-test-" + std::to_string(attempt % NAMES);
                if (server_answers(server_name))
                    continue;

                pid = fork();
                if (pid < 0)
                    return false;
                if (pid == 0)
                {
                    // Gone with the test, also when it crashes.
                    prctl(PR_SET_PDEATHSIG, SIGTERM);
                    int null = open("/dev/null", O_WRONLY);
                    if (null >= 0)
                    {
                        dup2(null, STDOUT_FILENO);
                        dup2(null, STDERR_FILENO);
                    }
                    execlp("jackd", "jackd", "-n", server_name.c_str(), "--no-realtime",
                           "-d", "dummy", "-r", r.c_str(), "-p", p.c_str(), (char *)NULL);
                    _exit(127);
                }

                for (int i = 0; i < 600; ++i)
                {
                    int st;
                    if (waitpid(pid, &st, WNOHANG) == pid)
                    {
                        pid = -1;
                        break;
                    }
                    if (server_answers(server_name))
                    {
                        // Another test may have started one of that name at
                        // the same moment: then ours ends at once.
                        struct timespec settle = { 0, 200 * 1000 * 1000 };
                        nanosleep(&settle, nullptr);
                        if (waitpid(pid, &st, WNOHANG) == pid)
                        {
                            pid = -1;
                            break;
                        }
                        setenv("JACK_DEFAULT_SERVER", server_name.c_str(), 1);
                        return true;
                    }
                    struct timespec ts = { 0, 50 * 1000 * 1000 };
                    nanosleep(&ts, nullptr);
                }
                if (pid > 0)
                {
                    stop();
                    return false;
                }
                struct timespec ts = { 0, 500 * 1000 * 1000 };
                nanosleep(&ts, nullptr);
            }
            return false;
        }

        void JackServer::stop()
        {
            if (pid <= 0)
                return;
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
}
