#ifndef URX_UI_GTK2_UTF8_CUT_H_
#define URX_UI_GTK2_UTF8_CUT_H_

#include <stddef.h>

namespace urx
{
    // Any thread: drops the incomplete UTF-8 character at the end of a
    // text, so that a text cut after some byte stays valid for Pango. A text
    // that ends on a whole character is left as it is.
    void utf8_cut(char *text);

    // Any thread: snprintf into a fixed buffer (size >= 1); a longer result
    // is cut at a character boundary.
    void print_utf8(char *buf, size_t size, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
}

#endif // URX_UI_GTK2_UTF8_CUT_H_
