/*
 * Carries a file path from a thread that may wait to the process thread, which must not. submit()
 * fills request and raises request_serial under the lock; pending() copies it into path when
 * commit_serial differs. From then on the flags run from F_PENDING through accept() to commit(),
 * and no newer request is fetched while F_PENDING is set.
 */
#include <container/jack/jack_path.h>

#include <string.h>
#include <time.h>

#include <core/atomic.h>

namespace urx
{
    namespace
    {
        void copy_path(char *dst, const char *src)
        {
            const size_t n = strnlen(src, jack_path_t::PATH_MAX_BYTES - 1);
            memcpy(dst, src, n);
            dst[n] = '\0';
        }
    }

    jack_path_t::jack_path_t()
    {
        init();
    }

    void jack_path_t::init()
    {
        __atomic_store_n(&lock, 1, __ATOMIC_RELEASE);
        request_serial = 0;
        commit_serial  = 0;
        flags          = 0;
        path[0]        = '\0';
        request[0]     = '\0';
    }

    const char *jack_path_t::get_path()
    {
        return path;
    }

    void jack_path_t::accept()
    {
        if (flags & F_PENDING)
            flags |= F_ACCEPTED;
    }

    void jack_path_t::commit()
    {
        if (flags & (F_PENDING | F_ACCEPTED))
            flags = 0;
    }

    bool jack_path_t::accepted()
    {
        return flags & F_ACCEPTED;
    }

    bool jack_path_t::pending()
    {
        if (flags & F_PENDING)
            return !(flags & F_ACCEPTED);

        // The process thread tries once and never waits.
        if (!atomic_exchange(&lock, 0))
            return false;

        bool result = false;
        if (commit_serial != request_serial)
        {
            copy_path(path, request);
            ++commit_serial;
            flags  = F_PENDING;
            result = true;
        }

        __atomic_store_n(&lock, 1, __ATOMIC_RELEASE);
        return result;
    }

    void jack_path_t::submit(const char *p)
    {
        // The lock word is 1 when free and 0 when held, so the exchange that returns 1 has taken
        // it. Between attempts the caller sleeps 100 ms, so this must stay off the process thread.
        while (!atomic_exchange(&lock, 0))
        {
            struct timespec ts = { 0, 100 * 1000 * 1000 };
            nanosleep(&ts, nullptr);
        }

        copy_path(request, p);
        ++request_serial;

        __atomic_store_n(&lock, 1, __ATOMIC_RELEASE);
    }
}
