#include <core/alloc.h>

#include <stdlib.h>
#include <string.h>

namespace urx
{
    char *urx_strbuild(const char *s, size_t len)
    {
        if (s == nullptr)
            return nullptr;
        // A shorter source ends at its NUL: never read past it.
        size_t n   = strnlen(s, len);
        char  *res = static_cast<char *>(malloc(n + 1));
        if (res == nullptr)
            return nullptr;
        memcpy(res, s, n);
        res[n] = '\0';
        return res;
    }

    bool safe_free(void *p)
    {
        free(p);
        return true;
    }
}
