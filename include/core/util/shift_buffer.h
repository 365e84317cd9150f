#ifndef URX_CORE_UTIL_SHIFT_BUFFER_H_
#define URX_CORE_UTIL_SHIFT_BUFFER_H_

#include <dsp/dsp.h>

#include <stddef.h>

namespace urx
{
    // Sliding window of floats in one linear array: items enter at the end,
    // leave at the front, and the live items move back to the start of the
    // array only when the end is reached. It never grows by itself; appends
    // beyond the free space are cut short. Without storage it is empty and
    // full at once. Used on the thread of the unit that owns it.
    class ShiftBuffer
    {
        private:
            float *items;      // owned storage of capacity floats, or null
            size_t capacity;   // always a multiple of 16
            size_t head_index; // oldest live item
            size_t tail_index; // one past the newest live item

        private:
            void   compact();
            size_t append_compacting(const float *data, size_t count);
            // Writes count items of data (zeros for null) at the end, which
            // has room for them.
            inline size_t put(const float *data, size_t count);

        public:
            ShiftBuffer();
            ~ShiftBuffer();

            ShiftBuffer(const ShiftBuffer &)            = delete;
            ShiftBuffer &operator=(const ShiftBuffer &) = delete;

        public:
            // Storage of at least size floats holding gap zero items; false,
            // nothing changed, when gap > size or the allocation fails.
            bool init(size_t size, size_t gap);

            // Like init, but keeps the newest live items (zeros in front when
            // the window grows).
            bool resize(size_t size, size_t gap);

            void destroy();

            // Appends up to count items (zeros when data is null); returns how
            // many were appended.
            inline size_t append(const float *data, size_t count);
            inline bool   append(float value);
            // Room for count items at the end (the live items move to the
            // start when needed), for a pass that writes them itself and then
            // calls extend(count); null when they do not fit.
            inline float *reserve(size_t count);
            inline void   extend(size_t count) { tail_index += count; }
            // extend(count), then shift(count): the live length stays.
            inline void slide(size_t count)
            {
                tail_index += count;
                head_index += count;
            }
            // The same room where it is free as the live items stand; null
            // when they would have to move first.
            inline float *room(size_t count);

            // Removes up to count items from the front, copying them to data
            // when it is not null; returns how many were removed.
            size_t        shift(float *data, size_t count);
            inline size_t shift(size_t count);
            // Removes and returns the front item; 0 when empty.
            inline float shift();

            // The front item; null without storage.
            inline float *head();
            // The first of the newest offset items; tail(0) is the end pointer;
            // null without storage or when offset exceeds the live length.
            inline float *tail(size_t offset);
            // The item offset places before the end (last(1) is the newest);
            // 0 when offset is 0 or exceeds the live length.
            inline float last(size_t offset) const;

            // Sets every live item to value.
            void fill(float value);

            // Overwrites the newest items of this window with the newest items
            // of src, as many as the shorter of the two live lengths.
            void copy(const ShiftBuffer *src);
    };

    // The single-item operations run once per sample in the feed-back path,
    // the block ones once per block of a sidechain: inline, so that they
    // cost index arithmetic only (and a copy).

    inline size_t ShiftBuffer::append(const float *data, size_t count)
    {
        if ((items == nullptr) || (count > capacity - tail_index))
            return append_compacting(data, count);
        return put(data, count);
    }

    inline size_t ShiftBuffer::put(const float *data, size_t count)
    {
        if (data != nullptr)
            dsp::copy(&items[tail_index], data, count);
        else
            dsp::fill_zero(&items[tail_index], count);
        tail_index += count;
        return count;
    }

    inline float *ShiftBuffer::reserve(size_t count)
    {
        if ((items == nullptr) || (count > capacity - (tail_index - head_index)))
            return nullptr;
        if (count > capacity - tail_index)
            compact();
        return &items[tail_index];
    }

    inline float *ShiftBuffer::room(size_t count)
    {
        if ((items == nullptr) || (count > capacity - tail_index))
            return nullptr;
        return &items[tail_index];
    }

    inline size_t ShiftBuffer::shift(size_t count)
    {
        const size_t live = tail_index - head_index;
        head_index += (count < live) ? count : live;
        return (count < live) ? count : live;
    }

    inline float *ShiftBuffer::head()
    {
        return (items != nullptr) ? &items[head_index] : nullptr;
    }

    inline float *ShiftBuffer::tail(size_t offset)
    {
        if ((items == nullptr) || (offset > tail_index - head_index))
            return nullptr;
        return &items[tail_index - offset];
    }

    inline bool ShiftBuffer::append(float value)
    {
        if (items == nullptr)
            return false;
        if (tail_index >= capacity)
        {
            if (head_index == 0)
                return false;
            compact();
        }
        items[tail_index++] = value;
        return true;
    }

    inline float ShiftBuffer::shift()
    {
        if ((items == nullptr) || (tail_index <= head_index))
            return 0.0f;
        return items[head_index++];
    }

    inline float ShiftBuffer::last(size_t offset) const
    {
        if ((items == nullptr) || (offset == 0) || (offset > tail_index - head_index))
            return 0.0f;
        return items[tail_index - offset];
    }
}

#endif // URX_CORE_UTIL_SHIFT_BUFFER_H_
