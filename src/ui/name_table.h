#ifndef URX_SRC_UI_NAME_TABLE_H_
#define URX_SRC_UI_NAME_TABLE_H_

#include <stddef.h>

namespace urx
{
    // Index of name in a null-terminated table (exact compare), -1 when absent.
    long find_name(const char * const *table, const char *name);

    // The entry of a valid index of a table of count names, null otherwise.
    const char *name_at(const char * const *table, size_t count, long index);
}

#endif // URX_SRC_UI_NAME_TABLE_H_
