/*
 * Implements a last-in, first-out stack of untyped pointers in an array that grows by 16 slots.
 * Only the array is freed, not what the pointers refer to.
 */
#include <ui/cstack.h>

#include <stdlib.h>

namespace urx
{
    static const size_t STACK_STEP = 16;

    basic_stack::basic_stack():
        items(nullptr), capacity(0), count(0)
    {
    }

    basic_stack::~basic_stack()
    {
        flush();
    }

    bool basic_stack::push_item(void *p)
    {
        if (count >= capacity)
        {
            void **n = static_cast<void **>(realloc(items, (capacity + STACK_STEP) * sizeof(void *)));
            // A failed realloc keeps the old block, so items stays valid and unchanged.
            if (n == nullptr)
                return false;
            items = n;
            capacity += STACK_STEP;
        }
        items[count++] = p;
        return true;
    }

    void *basic_stack::pop_item()
    {
        return (count > 0) ? items[--count] : nullptr;
    }

    void basic_stack::flush()
    {
        free(items);
        items    = nullptr;
        capacity = 0;
        count    = 0;
    }
}
