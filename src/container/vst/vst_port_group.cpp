/*
 * Keeps the selected row of a port set. Values from callers and from stored state are checked
 * against the row count before they are taken, and one that names no row leaves the selection as
 * it was.
 */
#include <container/vst/vst_port_group.h>

#include <math.h>

#include <container/vst/vst_chunk_codec.h>
#include <metadata/port_list.h>
#include <metadata/port_set.h>

namespace urx
{
    namespace
    {
        // The row a value names, or -1: a cast of a value outside the range
        // of int32_t would be undefined.
        int32_t row_of(float v, size_t rows)
        {
            // NaN fails the first comparison. With 4 rows, 2.9 names row 2, 4.0 names none, and
            // -0.5 truncates to zero and names row 0.
            const float r = truncf(v);
            if (!(r >= 0.0f) || !(r < float(rows)))
                return -1;
            return int32_t(r);
        }
    }

    VSTPortGroup::VSTPortGroup(const port_t *meta, AEffect *effect, vst_host_callback_t master):
        VSTPort(meta, effect, master),
        value(0),
        member_count(port_list_size(meta->members)),
        row_count(port_set_rows(meta))
    {
        const int32_t row = row_of(meta->start, row_count);
        // A start value that names no row selects the first one.
        value             = (row >= 0) ? row : 0;
    }

    float VSTPortGroup::getValue()
    {
        return float(value.load(std::memory_order_relaxed));
    }

    void VSTPortGroup::setValue(float v)
    {
        const int32_t row = row_of(v, row_count);
        if (row >= 0)
            value.store(row, std::memory_order_relaxed);
    }

    size_t VSTPortGroup::serial_size()
    {
        return sizeof(int32_t);
    }

    ssize_t VSTPortGroup::serialize(void *buf, size_t size)
    {
        if (size < sizeof(int32_t))
            return -1;
        vst_write_be32(buf, uint32_t(value.load(std::memory_order_relaxed)));
        return sizeof(int32_t);
    }

    ssize_t VSTPortGroup::deserialize(const void *buf, size_t size)
    {
        if (size < sizeof(int32_t))
            return -1;
        const int32_t row = int32_t(vst_read_be32(buf));
        // A row that doesn't exist here is ignored, but its four bytes still count as read, so the
        // caller can go on to the next entry.
        if ((row >= 0) && (size_t(row) < row_count))
            value.store(row, std::memory_order_relaxed);
        return sizeof(int32_t);
    }
}
