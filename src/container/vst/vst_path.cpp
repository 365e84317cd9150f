/*
 * Hands a path from its submitter to the processing side and on to the UI, with a separate copy of
 * the text for each. submit() fills the request, pending() moves it into the path, and sync_ui()
 * copies that for the UI. Each copy is made under one lock, and serial counters tell whether there
 * is something to move.
 */
#include <container/vst/vst_path.h>

#include <string.h>
#include <time.h>

#include <core/atomic.h>

namespace urx
{
    vst_path_t::vst_path_t()
    {
        init();
    }

    void vst_path_t::init()
    {
        lock           = 1;
        request_serial = 0;
        commit_serial  = 0;
        ui_serial      = 0;
        ui_seen        = 0;
        flags          = 0;
        path[0]        = '\0';
        request[0]     = '\0';
        ui_path[0]     = '\0';
    }

    bool vst_path_t::try_lock()
    {
        // 1 means free and 0 held, so only the caller that swaps out the 1 owns the lock.
        return atomic_exchange(&lock, 0) == 1;
    }

    void vst_path_t::unlock()
    {
        __atomic_store_n(&lock, 1, __ATOMIC_RELEASE);
    }

    const char *vst_path_t::get_path()
    {
        return path;
    }

    void vst_path_t::accept()
    {
        if (flags & F_PENDING)
            flags |= F_ACCEPTED;
    }

    void vst_path_t::commit()
    {
        if (flags & (F_PENDING | F_ACCEPTED))
            flags = 0;
    }

    bool vst_path_t::pending()
    {
        // A path already taken is reported on every call until accept() marks it; after that no
        // new request is taken before commit().
        if (flags & F_PENDING)
            return !(flags & F_ACCEPTED);
        // Never waits: if the lock is held, the request stays for a later call.
        if (!try_lock())
            return false;

        bool taken = false;
        if (request_serial != commit_serial)
        {
            memcpy(path, request, PATH_SIZE);
            ++ui_serial;
            ++commit_serial;
            flags = F_PENDING;
            taken = true;
        }
        unlock();
        return taken;
    }

    bool vst_path_t::accepted()
    {
        return flags & F_ACCEPTED;
    }

    void vst_path_t::submit(const char *text, size_t size)
    {
        // Longer text is cut to leave room for the terminator.
        const size_t len = (size < PATH_SIZE - 1) ? size : PATH_SIZE - 1;
        while (!try_lock())
        {
            const struct timespec delay = { 0, 100 * 1000 * 1000 };
            nanosleep(&delay, nullptr);
        }
        if (len > 0)
            memcpy(request, text, len);
        request[len] = '\0';
        ++request_serial;
        unlock();
    }

    bool vst_path_t::sync_ui()
    {
        if (!try_lock())
            return false;
        const bool copied = ui_serial != ui_seen;
        if (copied)
        {
            memcpy(ui_path, path, PATH_SIZE);
            ++ui_seen;
        }
        unlock();
        return copied;
    }
}
