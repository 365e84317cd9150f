#ifndef URX_CORE_CHECKED_SIZE_H_
#define URX_CORE_CHECKED_SIZE_H_

#include <stddef.h>

// Size arithmetic for single-block allocations: each returns false instead
// of wrapping around.
namespace urx
{
    inline bool size_add(size_t a, size_t b, size_t *res)
    {
        return !__builtin_add_overflow(a, b, res);
    }

    inline bool size_mul(size_t a, size_t b, size_t *res)
    {
        return !__builtin_mul_overflow(a, b, res);
    }

    // v rounded up to a multiple of align, a power of two.
    inline bool size_align(size_t v, size_t align, size_t *res)
    {
        if (!size_add(v, align - 1, res))
            return false;
        *res &= ~(align - 1);
        return true;
    }
}

#endif // URX_CORE_CHECKED_SIZE_H_
