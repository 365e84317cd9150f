#ifndef URX_SRC_UI_GRAPH_ATTRIBUTE_VALUES_H_
#define URX_SRC_UI_GRAPH_ATTRIBUTE_VALUES_H_

#include <stddef.h>
#include <stdint.h>
#include <ui/numbers.h>

namespace urx
{
    // Layout numbers of the graph objects: base-10 integers and "C" floats,
    // taken only when the conversion reports no error, so that a bad value
    // keeps the previous one.

    inline void read_size(const char *text, size_t &dst)
    {
        int64_t v;
        if (parse_int(text, &v))
            dst = size_t(v);
    }

    inline void read_float(const char *text, float &dst)
    {
        float v;
        if (parse_float(text, &v))
            dst = v;
    }

    // Sets or clears a flag bit from a boolean text.
    inline void read_flag(const char *text, size_t &flags, size_t bit)
    {
        if (parse_bool(text))
            flags |= bit;
        else
            flags &= ~bit;
    }
}

#endif // URX_SRC_UI_GRAPH_ATTRIBUTE_VALUES_H_
