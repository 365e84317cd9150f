#ifndef URX_UI_GTK2_GTK2_ATTRIBUTES_H_
#define URX_UI_GTK2_GTK2_ATTRIBUTES_H_

#include <stddef.h>

namespace urx
{
    // Integer layout attributes of the toolkit: base-10 numbers taken only
    // when the conversion reports no error and the number fits what it
    // stands for. A negative border would reach GTK as a huge unsigned
    // number and a span of 0 would attach nothing; both leave the previous
    // value, as any failed conversion does.

    // Any thread: a count, size or span: 1 or more.
    bool parse_count(const char *text, size_t *value);
    // Any thread: a length or an index: 0 or more.
    bool parse_length(const char *text, size_t *value);
}

#endif // URX_UI_GTK2_GTK2_ATTRIBUTES_H_
