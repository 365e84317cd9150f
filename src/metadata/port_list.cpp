/*
 * Measures lists that end in a null entry, works out the range and step of a port, and copies port
 * lists with a postfix added to each identifier. A clone is a single allocation that holds the
 * entries first and the new identifier strings after them, so it is released as a whole. Sizes are
 * added up with overflow checks before anything is allocated.
 */
#include <metadata/port_list.h>

#include <stdlib.h>
#include <string.h>
#include <core/checked_size.h>
#include <metadata/units.h>

namespace urx
{
    // Parts of a cloned list that start on a 16-byte boundary.
    static constexpr size_t CLONE_ALIGN = 16;

    size_t list_size(const char * const *list)
    {
        size_t n = 0;
        if (list != nullptr)
            while (list[n] != nullptr)
                ++n;
        return n;
    }

    // An entry with a null id ends the list and is not counted.
    size_t port_list_size(const port_t *list)
    {
        size_t n = 0;
        if (list != nullptr)
            while (list[n].id != nullptr)
                ++n;
        return n;
    }

    void get_port_parameters(const port_t *p, float *min, float *max, float *step)
    {
        float lo, hi, st;

        if (p->unit == UNIT_BOOL)
        {
            lo = 0.0f;
            hi = 1.0f;
            st = 1.0f;
        }
        else if (p->unit == UNIT_ENUM)
        {
            lo = (p->flags & FLAG_LOWER) ? p->min : 0.0f;
            // The value of the last item: three items from a lower bound of 1 give the range 1 to
            // 3.
            hi = lo + float(list_size(p->items)) - 1.0f;
            st = 1.0f;
        }
        else if (p->unit == UNIT_SAMPLES)
        {
            // These bounds are taken whether or not the port sets FLAG_LOWER and FLAG_UPPER.
            lo = p->min;
            hi = p->max;
            st = 1.0f;
        }
        else
        {
            lo = (p->flags & FLAG_LOWER) ? p->min : 0.0f;
            hi = (p->flags & FLAG_UPPER) ? p->max : 1.0f;
            if (p->flags & FLAG_STEP)
                st = p->step;
            else if (p->flags & FLAG_INTEGER)
                st = 1.0f;
            else
                st = (hi - lo) * 0.001f;
        }

        if (min != nullptr)
            *min = lo;
        if (max != nullptr)
            *max = hi;
        if (step != nullptr)
            *step = st;
    }

    // The copy is shallow: names, items and, without a postfix, the identifiers still point at the
    // source's data, which must outlive the clone. The result is null for a null list, a size
    // overflow or a failed allocation.
    port_t *clone_port_metadata(const port_t *list, const char *postfix)
    {
        if (list == nullptr)
            return nullptr;

        const size_t plen = (postfix != nullptr) ? strlen(postfix) : 0;
        const size_t n    = port_list_size(list);

        size_t entries, strings = 0, total;
        if ((!size_mul(n + 1, sizeof(port_t), &entries)) ||
            (!size_align(entries, CLONE_ALIGN, &entries)))
            return nullptr;
        if (plen > 0)
        {
            for (size_t i = 0; i < n; ++i)
            {
                size_t len;
                // The extra byte is the terminating zero: "in" with the postfix "_l" takes 5
                // bytes.
                if ((!size_add(strlen(list[i].id), plen + 1, &len)) ||
                    (!size_add(strings, len, &strings)))
                    return nullptr;
            }
            if (!size_align(strings, CLONE_ALIGN, &strings))
                return nullptr;
        }
        if (!size_add(entries, strings, &total))
            return nullptr;

        uint8_t *block = static_cast<uint8_t *>(malloc(total));
        if (block == nullptr)
            return nullptr;

        port_t *res = reinterpret_cast<port_t *>(block);
        memcpy(res, list, (n + 1) * sizeof(port_t));

        if (plen > 0)
        {
            char *text = reinterpret_cast<char *>(block + entries);
            for (size_t i = 0; i < n; ++i)
            {
                const size_t len = strlen(list[i].id);
                memcpy(text, list[i].id, len);
                memcpy(&text[len], postfix, plen);
                text[len + plen] = '\0';
                res[i].id        = text;
                text += len + plen + 1;
            }
        }
        return res;
    }

    // Takes the pointer that clone_port_metadata returned, not one moved along the list; free
    // accepts null.
    void drop_port_metadata(port_t *list)
    {
        free(list);
    }
}
