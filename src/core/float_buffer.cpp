/*
 * Keeps a two-dimensional float array in a single malloc block: a header, one pointer per line,
 * then the lines, each starting on a 64-byte boundary. One free therefore releases everything, and
 * the contents start out uninitialised.
 */
#include <core/float_buffer.h>

#include <stdint.h>
#include <stdlib.h>
#include <core/align.h>
#include <core/checked_size.h>

namespace urx
{
    static constexpr size_t ROW_ALIGN = 64;

    float_buffer_t *float_buffer_t::create(size_t lines, size_t items)
    {
        // Header, then room to reach the next 64-byte boundary, then rows.
        size_t pointers, header, row, rows, total;
        // Any overflow in the size sum ends in null before memory is requested. A line of 100
        // floats takes 400 bytes and is padded to 448.
        if ((!size_mul(lines, sizeof(float *), &pointers)) ||
            (!size_add(sizeof(float_buffer_t), pointers, &header)) ||
            (!size_align(header, ROW_ALIGN, &header)) ||
            (!size_mul(items, sizeof(float), &row)) ||
            (!size_align(row, ROW_ALIGN, &row)) ||
            (!size_mul(row, lines, &rows)) ||
            (!size_add(header, ROW_ALIGN, &total)) ||
            (!size_add(total, rows, &total)))
            return nullptr;

        uint8_t *block = static_cast<uint8_t *>(malloc(total));
        if (block == nullptr)
            return nullptr;

        float_buffer_t *buf = reinterpret_cast<float_buffer_t *>(block);
        buf->lines          = lines;
        buf->items          = items;
        // malloc may return a less strictly aligned block; the spare ROW_ALIGN bytes in total
        // cover this shift.
        uint8_t *ptr        = ALIGN_PTR(block + header, ROW_ALIGN);
        for (size_t i = 0; i < lines; ++i, ptr += row)
            buf->v[i] = reinterpret_cast<float *>(ptr);
        return buf;
    }

    float_buffer_t *float_buffer_t::resize(size_t lines, size_t items)
    {
        if ((this->lines == lines) && (this->items == items))
            return this;
        // The old block goes first, so its samples are lost and old pointers are dead even if
        // create returns null.
        detroy();
        return create(lines, items);
    }

    float_buffer_t *float_buffer_t::reuse(float_buffer_t *buf, size_t lines, size_t items)
    {
        return (buf != nullptr) ? buf->resize(lines, items) : create(lines, items);
    }

    void float_buffer_t::detroy()
    {
        free(this);
    }
}
