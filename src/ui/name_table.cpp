/*
 * Translates between names and their positions in constant string tables; find_name() relies on
 * the closing null entry, name_at() on the count alone.
 */
#include "name_table.h"

#include <string.h>

namespace urx
{
    long find_name(const char * const *table, const char *name)
    {
        if (name == nullptr)
            return -1;
        for (long i = 0; table[i] != nullptr; ++i)
            if (strcmp(table[i], name) == 0)
                return i;
        return -1;
    }

    const char *name_at(const char * const *table, size_t count, long index)
    {
        return ((index >= 0) && (size_t(index) < count)) ? table[index] : nullptr;
    }
}
