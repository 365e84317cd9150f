/*
 * Turns status codes into fixed English descriptions. The code itself is the table index, so the
 * entries must stay in code order; codes outside the table give null.
 */
#include <core/status.h>

#include <stddef.h>

namespace urx
{
    const char * const status_descriptions[STATUS_TOTAL] = {
        "Success",
        "Unspecified",
        "Loading",
        "Unknown error",
        "Not enough memory",
        "Not found",
        "Bad format",
        "Unsupported format",
        "Corrupted file",
        "Invalid unique identifier",
        "Disconnected",
        nullptr
    };

    const char *get_status(int code)
    {
        if ((code < 0) || (code >= STATUS_TOTAL))
            return nullptr;
        return status_descriptions[code];
    }
}
