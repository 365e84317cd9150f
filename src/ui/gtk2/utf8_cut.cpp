/*
 * Formats text into a fixed buffer without leaving part of a UTF-8 character at its end.
 * print_utf8() calls utf8_cut() only when vsnprintf reports more bytes than fit.
 */
#include <ui/gtk2/utf8_cut.h>

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace urx
{
    // Bytes of the character a lead byte starts; 0 for a continuation byte.
    static size_t sequence_length(unsigned char c)
    {
        if (c < 0x80)
            return 1;
        if (c < 0xc0)
            return 0;
        if (c < 0xe0)
            return 2;
        if (c < 0xf0)
            return 3;
        return 4;
    }

    void utf8_cut(char *text)
    {
        size_t len = strlen(text);
        // The last character starts at most three continuation bytes back.
        size_t start = len;
        for (size_t k = 0; (k < 4) && (start > 0); ++k)
        {
            --start;
            if (sequence_length((unsigned char) text[start]) != 0)
                break;
        }
        if (start >= len)
            return;

        // The last character is dropped if its lead byte asks for more bytes than are left: for
        // the bytes 61 E2 82, start is 1 and need is 3, and 1 + 3 > 3, so only 61 remains.
        size_t need = sequence_length((unsigned char) text[start]);
        if ((need != 0) && (start + need > len))
            text[start] = '\0';
    }

    void print_utf8(char *buf, size_t size, const char *fmt, ...)
    {
        va_list args;
        va_start(args, fmt);
        int n = vsnprintf(buf, size, fmt, args);
        va_end(args);
        if (n < 0)
            buf[0] = '\0';
        else if (size_t(n) >= size)
            utf8_cut(buf);
    }
}
