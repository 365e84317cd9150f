/*
 * Turns a failed operation into a single stderr line, first copying path and detail through
 * printable() into fixed stack buffers so that no allocation is needed.
 */
#include "file_log.h"

#include <stdio.h>

namespace urx
{
    namespace
    {
        // Copies src into dst (cap bytes), control characters as '?', cut
        // with "..." when too long.
        void printable(char *dst, size_t cap, const char *src)
        {
            size_t n = 0;
            if (src != nullptr)
            {
                // The 4 bytes held back take the three dots and the terminator, so cap must be at
                // least 4. With cap 512, 508 characters are copied and a longer string ends after
                // 511.
                for (; (src[n] != '\0') && (n < cap - 4); ++n)
                {
                    const unsigned char c = static_cast<unsigned char>(src[n]);
                    dst[n]                = ((c < 0x20) || (c == 0x7f)) ? '?' : char(c);
                }
                if (src[n] != '\0')
                    for (size_t i = 0; i < 3; ++i)
                        dst[n++] = '.';
            }
            dst[n] = '\0';
        }
    }

    void log_file_error(const char *what, const char *path, const char *detail)
    {
        char shown_path[512];
        char shown_detail[256];
        printable(shown_path, sizeof(shown_path), path);
        printable(shown_detail, sizeof(shown_detail), detail);
        if (path != nullptr)
            fprintf(stderr, "[ERR] %s '%s': %s\n", what, shown_path, shown_detail);
        else
            fprintf(stderr, "[ERR] %s: %s\n", what, shown_detail);
    }
}
