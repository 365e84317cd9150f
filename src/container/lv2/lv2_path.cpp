/*
 * Hands a path over in steps, so that the text being read does not change midway. submit() makes a
 * path pending, accept() marks it as taken, and commit() ends the handover. A path that arrives in
 * between waits in request, where a newer one overwrites it.
 */
#include <container/lv2/lv2_path.h>

#include <string.h>

namespace urx
{
    lv2_path_t::lv2_path_t()
    {
        init();
    }

    void lv2_path_t::init()
    {
        flags      = 0;
        path[0]    = '\0';
        request[0] = '\0';
    }

    const char *lv2_path_t::get_path()
    {
        return path;
    }

    void lv2_path_t::accept()
    {
        if (flags & F_PENDING)
            flags |= F_ACCEPTED;
    }

    void lv2_path_t::commit()
    {
        if ((flags & (F_PENDING | F_ACCEPTED)) != (F_PENDING | F_ACCEPTED))
            return;
        // With "a" taken and "b" queued, path becomes "b" and is pending again, not yet accepted,
        // so the handover starts over.
        if (flags & F_QUEUED)
        {
            memcpy(path, request, PATH_SIZE);
            flags = F_PENDING;
        }
        else
            flags = 0;
    }

    bool lv2_path_t::pending()
    {
        return (flags & (F_PENDING | F_ACCEPTED)) == F_PENDING;
    }

    bool lv2_path_t::accepted()
    {
        return (flags & (F_PENDING | F_ACCEPTED)) == (F_PENDING | F_ACCEPTED);
    }

    void lv2_path_t::submit(const char *text, size_t size)
    {
        // Longer text is cut to leave room for the terminator.
        const size_t len = (size < PATH_SIZE - 1) ? size : PATH_SIZE - 1;
        // While a path is pending or being taken over, the current one must
        // not change: the new one waits.
        char *dst = (flags & (F_PENDING | F_ACCEPTED)) ? request : path;
        if (len > 0)
            memcpy(dst, text, len);
        dst[len] = '\0';
        flags |= (dst == request) ? F_QUEUED : F_PENDING;
    }
}
