/*
 * Reads whole numbers with a lower limit, 1 for a count and 0 for a length; refused text leaves
 * the value alone, so defaults survive.
 */
#include <ui/gtk2/gtk2_attributes.h>

#include <stdint.h>
#include <ui/numbers.h>

namespace urx
{
    bool parse_count(const char *text, size_t *value)
    {
        int64_t v;
        if ((!parse_int(text, &v)) || (v < 1))
            return false;
        *value = size_t(v);
        return true;
    }

    bool parse_length(const char *text, size_t *value)
    {
        int64_t v;
        if ((!parse_int(text, &v)) || (v < 0))
            return false;
        *value = size_t(v);
        return true;
    }
}
