/*
 * Reads settings lines, splits them into key and value, and escapes text for use inside a quoted
 * value. read_line collects one line in a buffer_t, and parse_line then rewrites that line in
 * place. The key and value it returns therefore point into the buffer and last only until its
 * contents change. read_line appends at the current length, so the caller has to empty the buffer
 * between lines.
 */
#include <ui/settings_file.h>

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

namespace urx
{
    static const size_t LINE_STEP = 4096;

    // Escapes just the three characters that would end or break a quoted value, and parse_value
    // turns them back. For example a"b becomes a\"b, and a line break becomes a backslash and the
    // letter n. The surrounding quotes are not added here. Returns nullptr for null text or when
    // memory runs out.
    char *escape_characters(const char *text)
    {
        if (text == nullptr)
            return nullptr;

        buffer_t buf;
        if (!init_buf(&buf, strlen(text)))
            return nullptr;

        bool ok = true;
        for (const char *s = text; (ok) && (*s != '\0'); ++s)
        {
            switch (*s)
            {
                case '"': ok = append_buf(&buf, "\\\"", 2); break;
                case '\\': ok = append_buf(&buf, "\\\\", 2); break;
                case '\n': ok = append_buf(&buf, "\\n", 2); break;
                default: ok = append_buf(&buf, *s); break;
            }
        }
        if (!ok)
        {
            destroy_buf(&buf);
            return nullptr;
        }
        return release_buf(&buf);
    }

    // Stores the line with its newline. An overlong line is still read up to its newline, so the
    // next call starts on a fresh line instead of in the leftover text. LINE_NO_MEM returns in the
    // middle of a line.
    int read_line(FILE *fd, buffer_t *buf)
    {
        bool too_long = false;
        bool any      = false;
        int  c;

        while ((c = getc(fd)) != EOF)
        {
            any = true;
            if (!too_long)
            {
                if (buf->length >= MAX_SETTINGS_LINE)
                    too_long = true;
                else
                {
                    // Two free bytes are needed, one for the character and one for the terminator,
                    // which is rewritten after each character so that data is a valid string at
                    // every exit.
                    if ((buf->capacity - buf->length < 2) && (!extend_buf(buf, LINE_STEP)))
                        return LINE_NO_MEM;
                    buf->data[buf->length++] = char(c);
                    buf->data[buf->length]   = '\0';
                }
            }
            if (c == '\n')
                return (too_long) ? LINE_TOO_LONG : LINE_OK;
        }

        // The last line of a file without a final newline still counts.
        if ((!any) || (ferror(fd)))
            return LINE_EOF;
        return (too_long) ? LINE_TOO_LONG : LINE_OK;
    }

    // Counting '\r' as a blank lets files with CRLF line ends parse like those with LF alone.
    static inline bool is_blank(char c)
    {
        return (c == ' ') || (c == '\t') || (c == '\r');
    }

    // isalnum is undefined for negative arguments other than EOF, hence the cast for bytes above
    // 127 where char is signed.
    static inline bool is_key_char(char c)
    {
        return isalnum(static_cast<unsigned char>(c)) || (c == '_');
    }

    static inline bool is_line_end(char c)
    {
        return (c == '\0') || (c == '\n');
    }

    static const char *skip_blanks(const char *s)
    {
        while (is_blank(*s))
            ++s;
        return s;
    }

    // After a value only blanks and an optional comment may follow.
    static bool only_comment_left(const char *s)
    {
        s = skip_blanks(s);
        return (*s == '#') || (is_line_end(*s));
    }

    // Writes the value starting at s to dst (never ahead of s); the end of
    // the value through end. False when the line is to be rejected.
    static bool parse_value(const char *s, char *dst, const char **end)
    {
        bool quoted = (*s == '"');
        if (quoted)
            ++s;

        for (;;)
        {
            char c = *s;
            if (quoted)
            {
                if (is_line_end(c))
                    return false;
                if (c == '"')
                {
                    ++s;
                    break;
                }
            }
            else
            {
                if ((is_line_end(c)) || (c == '#') || (is_blank(c)))
                    break;
                if (c == '"')
                    return false;
            }

            // An escape yields one character from two. A backslash before any other character is
            // kept as it stands, so \t inside quotes stays a backslash and a t. Outside quotes a
            // backslash also protects '#', space and tab, which would otherwise end the value.
            if (c == '\\')
            {
                char n = s[1];
                if ((n == '"') || (n == '\\'))
                {
                    *(dst++) = n;
                    s += 2;
                    continue;
                }
                if (n == 'n')
                {
                    *(dst++) = '\n';
                    s += 2;
                    continue;
                }
                if ((!quoted) && ((n == '#') || (n == ' ') || (n == '\t')))
                {
                    *(dst++) = n;
                    s += 2;
                    continue;
                }
            }
            *(dst++) = c;
            ++s;
        }

        *dst = '\0';
        *end = s;
        return true;
    }

    // Returns false for blank and comment lines as well as malformed ones, and then leaves key and
    // value unset. The buffer may already be altered by that time, so the line can't be parsed
    // again.
    bool parse_line(buffer_t *buf, char **key, char **value)
    {
        char *line = buf->data;
        if (line == nullptr)
            return false;

        const char *s = skip_blanks(line);
        const char *k = s;
        while (is_key_char(*s))
            ++s;
        size_t key_len = s - k;
        if (key_len == 0)
            return false; // blank, comment, or no key

        s              = skip_blanks(s);
        // Has to be read before the key is terminated: in "a=1" the terminator at index 1 lands on
        // the '=' itself.
        bool has_value = (*s == '=');
        if ((!has_value) && (*s != '#') && (!is_line_end(*s)))
            return false;

        // The key moves to the start, the value follows it; both only move
        // toward the start of the line.
        memmove(line, k, key_len);
        line[key_len] = '\0';
        // For "  rate = 5" the key moves to 0..3, its terminator goes to 4 and the value starts at
        // 5, while reading goes on from 9. Without '=' the value points at the key's own
        // terminator.
        char *val     = line + key_len; // a key alone has the empty value

        if (has_value)
        {
            ++val;
            s = skip_blanks(s + 1);
            const char *end;
            if ((!parse_value(s, val, &end)) || (!only_comment_left(end)))
                return false;
        }

        *key   = line;
        *value = val;
        return true;
    }
}
