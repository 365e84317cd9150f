/*
 * Keeps a queue of floats as one contiguous run, items[head_index] up to but not including
 * items[tail_index], so that callers can process it without wrapping. Data enters at the tail and
 * leaves at the head; the space left behind in front is won back by compact() when an append runs
 * short. Compacting or reallocating moves the live items, so pointers into them do not outlast
 * such a call.
 */
#include <core/util/shift_buffer.h>

#include <dsp/dsp.h>

#include <new>

namespace urx
{
    namespace
    {
        inline size_t round_capacity(size_t size)
        {
            // 100 becomes 112, while 512 stays as it is.
            return (size + 15) & ~size_t(15);
        }
    }

    ShiftBuffer::ShiftBuffer():
        items(nullptr),
        capacity(0),
        head_index(0),
        tail_index(0)
    {
    }

    ShiftBuffer::~ShiftBuffer()
    {
        destroy();
    }

    bool ShiftBuffer::init(size_t size, size_t gap)
    {
        if (gap > size)
            return false;

        const size_t cap = round_capacity(size);
        // An array of the right capacity is reused. Otherwise the new one is obtained before the
        // old is freed, so a failure leaves the buffer intact.
        if ((items == nullptr) || (cap != capacity))
        {
            float *ptr = new (std::nothrow) float[cap];
            if (ptr == nullptr)
                return false;
            delete[] items;
            items = ptr;
        }

        capacity   = cap;
        head_index = 0;
        tail_index = gap;
        dsp::fill_zero(items, gap);
        return true;
    }

    // Makes the live run exactly gap items long and keeps the newest: a longer run loses its
    // oldest items, a shorter one gets zeros in front, as if silence had come before.
    bool ShiftBuffer::resize(size_t size, size_t gap)
    {
        if (items == nullptr)
            return init(size, gap);
        if (gap > size)
            return false;

        const size_t cap  = round_capacity(size);
        const size_t live = tail_index - head_index;

        if (cap != capacity)
        {
            float *ptr = new (std::nothrow) float[cap];
            if (ptr == nullptr)
                return false;

            if (gap > live)
            {
                const size_t zeros = gap - live;
                dsp::fill_zero(ptr, zeros);
                dsp::copy(&ptr[zeros], &items[head_index], live);
            }
            else
                dsp::copy(ptr, &items[tail_index - gap], gap);

            delete[] items;
            items      = ptr;
            capacity   = cap;
            head_index = 0;
            tail_index = gap;
            return true;
        }

        if (gap > live)
        {
            const size_t diff = gap - live;
            // With head_index 1, 3 live items and gap 5, diff is 2: the items move up by one to
            // 2..4, then the head drops to 0 and two zeros go in front. The tail ends at gap at
            // most in this branch, which fits the capacity.
            if (head_index < diff)
            {
                // No room in front of the live items: move them up first.
                const size_t step = diff - head_index;
                dsp::move(&items[head_index + step], &items[head_index], live);
                head_index += step;
                tail_index += step;
            }
            head_index -= diff;
            dsp::fill_zero(&items[head_index], diff);
        }
        else
            head_index += live - gap;

        return true;
    }

    void ShiftBuffer::destroy()
    {
        delete[] items;
        items      = nullptr;
        capacity   = 0;
        head_index = 0;
        tail_index = 0;
    }

    void ShiftBuffer::compact()
    {
        const size_t live = tail_index - head_index;
        dsp::move(items, &items[head_index], live);
        head_index = 0;
        tail_index = live;
    }

    // Returns how many items were taken, which is less than count when even compacting leaves too
    // little room; the caller has to deal with the rest.
    size_t ShiftBuffer::append_compacting(const float *data, size_t count)
    {
        if (items == nullptr)
            return 0;

        size_t free = capacity - tail_index;
        if (free == 0)
        {
            if (head_index == 0)
                return 0;
            free = head_index;
            compact();
        }
        else if ((free < count) && (head_index > 0))
        {
            // Add the front space before compact() sets head_index to 0. With capacity 16, head 6
            // and tail 14, free grows from 2 to 8.
            free += head_index;
            compact();
        }

        return put(data, (count < free) ? count : free);
    }

    size_t ShiftBuffer::shift(float *data, size_t count)
    {
        if (items == nullptr)
            return 0;
        const size_t live = tail_index - head_index;
        if (count > live)
            count = live;
        // A null data just drops the items.
        if (data != nullptr)
            dsp::copy(data, &items[head_index], count);
        head_index += count;
        return count;
    }

    void ShiftBuffer::fill(float value)
    {
        if (items == nullptr)
            return;
        dsp::fill(&items[head_index], value, tail_index - head_index);
    }

    void ShiftBuffer::copy(const ShiftBuffer *src)
    {
        if ((items == nullptr) || (src == nullptr) || (src->items == nullptr) || (src == this))
            return;
        const size_t dst_live = tail_index - head_index;
        const size_t src_live = src->tail_index - src->head_index;
        // The runs are aligned at their newest items: with 5 live here and 3 in src, the last 3
        // are overwritten and the oldest 2 stay.
        const size_t n        = (dst_live < src_live) ? dst_live : src_live;
        dsp::copy(&items[tail_index - n], &src->items[src->tail_index - n], n);
    }
}
