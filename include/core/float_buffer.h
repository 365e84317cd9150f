#ifndef URX_CORE_FLOAT_BUFFER_H_
#define URX_CORE_FLOAT_BUFFER_H_

#include <stddef.h>

namespace urx
{
    // Rows of floats of equal length in one allocation, each row 64-byte
    // aligned. Owned by one thread; callers always replace their pointer
    // with the result of resize() or reuse().
    struct float_buffer_t
    {
            size_t lines;
            size_t items;
            float *v[];

            // A new buffer (contents undefined), or null when the sizes overflow
            // or allocation fails.
            static float_buffer_t *create(size_t lines, size_t items);
            // This buffer when the shape is unchanged; otherwise this one is
            // freed and a new one (or null) returned.
            float_buffer_t        *resize(size_t lines, size_t items);
            static float_buffer_t *reuse(float_buffer_t *buf, size_t lines, size_t items);
            // Frees the buffer.
            void detroy();

            float_buffer_t()                                  = delete;
            float_buffer_t(const float_buffer_t &)            = delete;
            float_buffer_t &operator=(const float_buffer_t &) = delete;
    };
}

#endif // URX_CORE_FLOAT_BUFFER_H_
