#ifndef URX_CORE_ALLOC_H_
#define URX_CORE_ALLOC_H_

#include <stddef.h>

namespace urx
{
    // Any thread: a new NUL-terminated copy of at most len bytes of s (it
    // stops early at a NUL in s); null when s is null or allocation fails.
    // The caller frees it with free().
    char *urx_strbuild(const char *s, size_t len);

    // Any thread: free() that accepts null; always returns true.
    bool safe_free(void *p);
}

#endif // URX_CORE_ALLOC_H_
