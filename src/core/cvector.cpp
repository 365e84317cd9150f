/*
 * A growable array of untyped pointers, the base for typed lists. It owns the array but not the
 * objects behind the pointers, so removing items or flushing deletes none of them. Slots below
 * count are in use, and adding may move the array.
 */
#include <core/cvector.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace urx
{
    // Growth in steps of 16 keeps reallocations rare for the short lists
    // of a plug-in.
    static constexpr size_t VECTOR_GROW = 16;

    basic_vector::basic_vector():
        items(nullptr), capacity(0), count(0)
    {
    }

    basic_vector::~basic_vector()
    {
        flush();
    }

    bool basic_vector::add_item(const void *p)
    {
        if (count >= capacity)
        {
            // Keeps the byte count for malloc() from wrapping around.
            if (capacity > (SIZE_MAX / sizeof(void *)) - VECTOR_GROW)
                return false;
            size_t cap  = capacity + VECTOR_GROW;
            void **data = static_cast<void **>(malloc(cap * sizeof(void *)));
            if (data == nullptr)
                return false;
            if (count > 0)
                memcpy(data, items, count * sizeof(void *));
            // The old array is freed only after the copy, so a failed allocation leaves the list
            // intact.
            free(items);
            items    = data;
            capacity = cap;
        }
        items[count++] = const_cast<void *>(p);
        return true;
    }

    void basic_vector::flush()
    {
        free(items);
        items    = nullptr;
        capacity = 0;
        count    = 0;
    }

    bool basic_vector::swap(size_t i, size_t j)
    {
        if ((i >= count) || (j >= count))
            return false;
        swap_unsafe(i, j);
        return true;
    }

    // Both indices must be below count; swap() is the checked way in.
    void basic_vector::swap_unsafe(size_t i, size_t j)
    {
        void *t  = items[i];
        items[i] = items[j];
        items[j] = t;
    }

    // Removes the first match only. Taking b out of a, b, c, d leaves a, d, c when fast, and a, c,
    // d otherwise; use fast only where order does not matter.
    bool basic_vector::remove_item(const void *p, bool fast)
    {
        size_t i = 0;
        while ((i < count) && (items[i] != p))
            ++i;
        if (i >= count)
            return false;

        --count;
        if (fast)
        {
            if (i < count)
                items[i] = items[count];
        }
        else if (i < count)
            memmove(&items[i], &items[i + 1], (count - i) * sizeof(void *));
        items[count] = nullptr;
        return true;
    }
}
