#ifndef URX_CORE_ATOMIC_H_
#define URX_CORE_ATOMIC_H_

// Any thread: stores value into *p and returns the previous value, as one
// fully ordered read-modify-write. The word must be released by the owner
// with a store of the same width and at least release ordering.
inline int atomic_exchange(int *p, int value)
{
    return __atomic_exchange_n(p, value, __ATOMIC_SEQ_CST);
}

#endif // URX_CORE_ATOMIC_H_
