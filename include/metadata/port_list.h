#ifndef URX_METADATA_PORT_LIST_H_
#define URX_METADATA_PORT_LIST_H_

#include <stddef.h>
#include <metadata/port.h>

namespace urx
{
    // Number of names before the null terminator; 0 for a null list.
    size_t list_size(const char * const *list);
    // Number of entries before the terminator; 0 for a null list.
    size_t port_list_size(const port_t *list);

    // The value clamped to the bounds the port's flags declare; NaN passes.
    // Inline: every meter write of a cycle applies it.
    inline float limit_value(const port_t *p, float v)
    {
        if ((p->flags & FLAG_UPPER) && (v > p->max))
            return p->max;
        if ((p->flags & FLAG_LOWER) && (v < p->min))
            return p->min;
        return v;
    }

    // Effective range and step; each result is written only when its
    // pointer is not null.
    void get_port_parameters(const port_t *p, float *min, float *max, float *step);

    // Any thread: a copy of a port list (terminator included) in one
    // allocation; with a non-empty postfix every id is the source id with the
    // postfix appended, stored in the same allocation. Null for a null list
    // or when the allocation fails. Free it with drop_port_metadata().
    port_t *clone_port_metadata(const port_t *list, const char *postfix);
    void    drop_port_metadata(port_t *list);
}

#endif // URX_METADATA_PORT_LIST_H_
