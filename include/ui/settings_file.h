#ifndef URX_UI_SETTINGS_FILE_H_
#define URX_UI_SETTINGS_FILE_H_

#include <stdio.h>
#include <ui/buffer.h>

namespace urx
{
    // The text format of settings and global configuration files: lines of
    // "key = value" with "#" comments; a value is unquoted (ending at a
    // blank, "#" or the end of the line) or in double quotes, with the
    // escapes \" \\ \n.

    enum read_line_t
    {
        LINE_OK       = 0, // a complete line (the last one may lack its newline)
        LINE_NO_MEM   = -1,
        LINE_EOF      = -2, // end of file or read error, nothing read
        LINE_TOO_LONG = -3  // longer than MAX_LINE; skipped up to its newline
    };

    // Longer lines are skipped, so that a damaged file cannot make the
    // reader grow without bound.
    static const size_t MAX_SETTINGS_LINE = 64 * 1024;

    // A new text with '"', '\' and newlines escaped; null for null or
    // without memory. The caller frees it.
    char *escape_characters(const char *text);
    // UI thread: appends one line (with its newline) to buf.
    int read_line(FILE *fd, buffer_t *buf);
    // Splits the line in place into key and value; false for lines that
    // carry nothing or do not parse.
    bool parse_line(buffer_t *buf, char **key, char **value);
}

#endif // URX_UI_SETTINGS_FILE_H_
