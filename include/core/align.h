#ifndef URX_CORE_ALIGN_H_
#define URX_CORE_ALIGN_H_

#include <stddef.h>
#include <stdint.h>

// p when it is a multiple of align, otherwise the next multiple of align;
// align is a power of two.
template <class T>
inline T *ALIGN_PTR(T *p, size_t align)
{
    uintptr_t x    = reinterpret_cast<uintptr_t>(p);
    uintptr_t mask = static_cast<uintptr_t>(align) - 1;
    if ((x & mask) == 0)
        return p;
    return reinterpret_cast<T *>((x + align) & ~mask);
}

#endif // URX_CORE_ALIGN_H_
