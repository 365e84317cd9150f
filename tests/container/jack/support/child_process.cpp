#include <container/jack/support/child_process.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <fstream>
#include <sstream>

namespace urx
{
    namespace test
    {
        namespace
        {
            std::string temp_file(const char *what)
            {
                char path[] = "/tmp/urx-jack-test-XXXXXX";
                int fd = mkstemp(path);
                if (fd >= 0)
                    close(fd);
                return std::string(path) + "." + what;
            }
        }

        std::string read_file(const std::string &path)
        {
            std::ifstream f(path);
            std::stringstream ss;
            ss << f.rdbuf();
            return ss.str();
        }

        ChildProcess::~ChildProcess()
        {
            kill_now();
            if (!out_path.empty())
                unlink(out_path.c_str());
            if (!err_path.empty())
                unlink(err_path.c_str());
        }

        bool ChildProcess::start(const std::vector<std::string> &argv)
        {
            out_path    = temp_file("out");
            err_path    = temp_file("err");
            pid = fork();
            if (pid < 0)
                return false;
            if (pid == 0)
            {
                // Gone with the test, also when it crashes.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if ((out < 0) || (err < 0))
                    _exit(126);
                dup2(out, STDOUT_FILENO);
                dup2(err, STDERR_FILENO);
                std::vector<char *> args;
                for (const std::string &a : argv)
                    args.push_back(const_cast<char *>(a.c_str()));
                args.push_back(nullptr);
                execvp(args[0], args.data());
                _exit(127);
            }
            return true;
        }

        int ChildProcess::wait(double timeout)
        {
            if (pid > 0)
            {
                for (long waited = 0; ; waited += 20)
                {
                    int st;
                    if (waitpid(pid, &st, WNOHANG) == pid)
                    {
                        status  = (WIFEXITED(st)) ? WEXITSTATUS(st) : -2;
                        pid     = -1;
                        break;
                    }
                    if (waited > long(timeout * 1000.0))
                        return -1;
                    struct timespec ts = { 0, 20 * 1000 * 1000 };
                    nanosleep(&ts, nullptr);
                }
            }
            return status;
        }

        bool ChildProcess::running()
        {
            return wait(0) == -1;
        }

        void ChildProcess::kill_now()
        {
            if (pid <= 0)
                return;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }

        std::string ChildProcess::out() const
        {
            return read_file(out_path);
        }

        std::string ChildProcess::err() const
        {
            return read_file(err_path);
        }

        int run_program(const std::vector<std::string> &argv, std::string *out)
        {
            ChildProcess p;
            if (!p.start(argv))
                return -1;
            const int code = p.wait(60.0);
            if (out != nullptr)
                *out = p.out();
            return code;
        }
    }
}
