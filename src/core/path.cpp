/*
 * Supplies inert defaults: the path is an empty string rather than null, and nothing is pending or
 * accepted.
 */
#include <core/path.h>

namespace urx
{
    path_t::~path_t()
    {
    }

    void path_t::init()
    {
    }

    const char *path_t::get_path()
    {
        return "";
    }

    void path_t::accept()
    {
    }

    void path_t::commit()
    {
    }

    bool path_t::pending()
    {
        return false;
    }

    bool path_t::accepted()
    {
        return false;
    }
}
