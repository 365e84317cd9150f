#ifndef URX_UI_BUFFER_H_
#define URX_UI_BUFFER_H_

#include <stddef.h>

namespace urx
{
    // Growable NUL-terminated text; capacities are multiples of 32 bytes.
    // The functions below run on any thread, one buffer per thread; false
    // means out of memory, with the text unchanged.
    struct buffer_t
    {
            char  *data; // null until something was stored
            size_t capacity;
            size_t length;
    };

    // Empty, without storage.
    void init_buf(buffer_t *buf);
    // Empty text with a capacity of n + 32 rounded down to a multiple of 32.
    bool init_buf(buffer_t *buf, size_t n);
    // The capacity grows by n rounded up to a multiple of 32.
    bool extend_buf(buffer_t *buf, size_t n);
    bool append_buf(buffer_t *buf, const char *text, size_t length);
    bool append_buf(buffer_t *buf, const char *text);
    bool append_buf(buffer_t *buf, char c);
    // Length 0, storage kept.
    void clear_buf(buffer_t *buf);
    // The text, for the caller to free(); the buffer becomes empty without storage.
    char *release_buf(buffer_t *buf);
    void  destroy_buf(buffer_t *buf);
}

#endif // URX_UI_BUFFER_H_
