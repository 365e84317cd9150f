/*
 * Treats a port set as a table whose rows are the set's items and whose columns are its member
 * ports. For a given row it builds the identifier postfix and a clone of the members, which the
 * caller releases with drop_port_metadata.
 */
#include <metadata/port_set.h>

#include <limits.h>
#include <stdio.h>
#include <metadata/port_list.h>

namespace urx
{
    size_t port_set_rows(const port_t *set)
    {
        return list_size(set->items);
    }

    size_t port_set_columns(const port_t *set)
    {
        return port_list_size(set->members);
    }

    bool port_set_row_postfix(char *buf, size_t len, const char *postfix, size_t row)
    {
        if ((buf == nullptr) || (len < 1) || (row > size_t(INT_MAX)))
            return false;
        const int n = snprintf(buf, len, "%s_%d", (postfix != nullptr) ? postfix : "", int(row));
        // snprintf returns the full length, so a result of len or more means the text was cut.
        if ((n < 0) || (size_t(n) >= len))
        {
            buf[0] = '\0';
            return false;
        }
        return true;
    }

    port_t *clone_port_set_row(const port_t *set, const char *row_postfix, size_t row)
    {
        const size_t rows = port_set_rows(set);
        if (row >= rows)
            return nullptr;

        port_t *list = clone_port_metadata(set->members, row_postfix);
        if (list == nullptr)
            return nullptr;

        const float r        = float(row);
        const float n        = float(rows);
        const int   growing  = FLAG_GROWING | FLAG_UPPER | FLAG_LOWER;
        const int   lowering = FLAG_LOWERING | FLAG_UPPER | FLAG_LOWER;
        for (port_t *p = list; p->id != nullptr; ++p)
        {
            // Spreads start values over the rows. With a range of 0 to 100 and four rows, growing
            // ports start at 0, 25, 50 and 75, lowering ones at 100, 75, 50 and 25.
            if ((p->flags & growing) == growing)
                p->start = (p->max - p->min) * r / n + p->min;
            else if ((p->flags & lowering) == lowering)
                p->start = p->max - (p->max - p->min) * r / n;
        }
        return list;
    }
}
