/*
 * Implements a growing text buffer on malloc and realloc. Appending extends the block when needed
 * and keeps a terminator after the text, which length does not count and capacity does.
 */
#include <ui/buffer.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace urx
{
    static const size_t BUF_ALIGN = 32;

    void init_buf(buffer_t *buf)
    {
        buf->data     = nullptr;
        buf->capacity = 0;
        buf->length   = 0;
    }

    // Drops the old fields without freeing them, so a buffer that holds a block must be destroyed
    // first.
    bool init_buf(buffer_t *buf, size_t n)
    {
        init_buf(buf);
        if (n > SIZE_MAX - BUF_ALIGN)
            return false;
        // Rounds to a multiple of 32 strictly above n, leaving room for the terminator: 31 gives
        // 32, and 32 gives 64.
        size_t cap  = (n + BUF_ALIGN) & ~(BUF_ALIGN - 1);
        char  *data = static_cast<char *>(malloc(cap));
        if (data == nullptr)
            return false;
        data[0]       = '\0';
        buf->data     = data;
        buf->capacity = cap;
        return true;
    }

    bool extend_buf(buffer_t *buf, size_t n)
    {
        if (n > SIZE_MAX - BUF_ALIGN)
            return false;
        // Grows by n rounded up to 32, so 33 adds 64 bytes.
        size_t add = (n + BUF_ALIGN - 1) & ~(BUF_ALIGN - 1);
        if (buf->capacity > SIZE_MAX - add)
            return false;
        char *data = static_cast<char *>(realloc(buf->data, buf->capacity + add));
        if (data == nullptr)
            return false;
        if (buf->data == nullptr)
            data[0] = '\0';
        buf->data = data;
        buf->capacity += add;
        return true;
    }

    // The text must not lie inside the buffer, since extend_buf may move the block.
    bool append_buf(buffer_t *buf, const char *text, size_t length)
    {
        if (length > SIZE_MAX - buf->length - 1)
            return false;
        if (buf->length + length + 1 > buf->capacity)
        {
            if (!extend_buf(buf, length + 1))
                return false;
        }
        memcpy(&buf->data[buf->length], text, length);
        buf->length += length;
        buf->data[buf->length] = '\0';
        return true;
    }

    bool append_buf(buffer_t *buf, const char *text)
    {
        return append_buf(buf, text, strlen(text));
    }

    bool append_buf(buffer_t *buf, char c)
    {
        return append_buf(buf, &c, 1);
    }

    void clear_buf(buffer_t *buf)
    {
        buf->length = 0;
        if (buf->data != nullptr)
            buf->data[0] = '\0';
    }

    // The caller now owns the block and frees it with free; null if none was allocated.
    char *release_buf(buffer_t *buf)
    {
        char *data = buf->data;
        init_buf(buf);
        return data;
    }

    void destroy_buf(buffer_t *buf)
    {
        free(buf->data);
        init_buf(buf);
    }
}
