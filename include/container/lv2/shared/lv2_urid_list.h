#ifndef URX_CONTAINER_LV2_SHARED_LV2_URID_LIST_H_
#define URX_CONTAINER_LV2_SHARED_LV2_URID_LIST_H_

#include <stddef.h>

#include <lv2/urid/urid.h>

#include <core/cvector.h>

// Lists of ports ordered by URID, so that a message can find its port by
// binary search. T is a port class with get_urid().

namespace urx
{
    // Host thread: ascending URIDs. Lists are short and sorted once per
    // instance; ports with equal URIDs keep no defined order.
    template <class T>
    void sort_by_urid(cvector<T> &list)
    {
        const size_t n = list.size();
        for (size_t i = 0; i + 1 < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                if (list.at(j)->get_urid() < list.at(i)->get_urid())
                    list.swap_unsafe(i, j);
    }

    // Any thread: the port with that URID in a sorted list, or null.
    template <class T>
    T *find_by_urid(const cvector<T> &list, LV2_URID urid)
    {
        size_t first = 0, last = list.size();
        while (first < last)
        {
            const size_t   mid  = first + (last - first) / 2;
            T             *port = list.at(mid);
            const LV2_URID id   = port->get_urid();
            if (id == urid)
                return port;
            if (id < urid)
                first = mid + 1;
            else
                last = mid;
        }
        return nullptr;
    }
}

#endif // URX_CONTAINER_LV2_SHARED_LV2_URID_LIST_H_
