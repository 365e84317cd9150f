#include <core/util/delay.h>
#include <dsp/dsp.h>

#include <new>

namespace urx
{
    namespace
    {
        // Length of the next contiguous run: up to the ring's end, what the
        // ring holds (or has room for) and what the caller has left.
        inline size_t run_length(size_t to_end, size_t available, size_t left)
        {
            size_t n = (to_end < available) ? to_end : available;
            return (n < left) ? n : left;
        }
    }

    Delay::Delay()
    {
        buffer = nullptr;
        head   = 0;
        tail   = 0;
        delay  = 0;
        size   = 0;
    }

    Delay::~Delay()
    {
        destroy();
    }

    bool Delay::init(size_t max_delay)
    {
        destroy();

        // Smallest power of two that holds max_delay + 1 samples.
        size_t n = 1;
        while (n <= max_delay)
        {
            if (n > (size_t(-1) >> 1))
                return false;
            n <<= 1;
        }

        float *ring = new (std::nothrow) float[n];
        if (ring == nullptr)
            return false;
        dsp::fill_zero(ring, n);

        buffer = ring;
        size   = n;
        return true;
    }

    void Delay::destroy()
    {
        delete[] buffer;
        buffer = nullptr;
        head   = 0;
        tail   = 0;
        delay  = 0;
        size   = 0;
    }

    void Delay::set_delay(size_t delay)
    {
        if (buffer == nullptr)
            return;
        // size is a power of two.
        this->delay = delay & (size - 1);
        tail        = (size + head - this->delay) & (size - 1);
    }

    void Delay::run(float *out, const float *in, float gain, bool scaled, size_t count)
    {
        if (buffer == nullptr)
        {
            if (scaled)
                dsp::scale(out, in, gain, count);
            else
                dsp::copy(out, in, count);
            return;
        }

        float       *ring     = buffer;
        const size_t sz       = size;
        size_t       wpos     = head;
        size_t       rpos     = tail;
        size_t       room     = sz - delay; // places that may be written before reading
        size_t       filled   = delay;      // samples waiting to be read
        size_t       in_left  = count;
        size_t       out_left = count;

        // A block longer than the free part of the ring alternates writing
        // and reading until both the input and the output are done.
        while ((in_left > 0) || (out_left > 0))
        {
            while ((in_left > 0) && (room > 0))
            {
                const size_t n = run_length(sz - wpos, room, in_left);
                dsp::copy(&ring[wpos], in, n);
                in += n;
                in_left -= n;
                wpos = (wpos + n) & (sz - 1);
                room -= n;
                filled += n;
            }

            while ((out_left > 0) && (filled > 0))
            {
                const size_t n = run_length(sz - rpos, filled, out_left);
                if (scaled)
                    dsp::scale(out, &ring[rpos], gain, n);
                else
                    dsp::copy(out, &ring[rpos], n);
                out += n;
                out_left -= n;
                rpos = (rpos + n) & (sz - 1);
                filled -= n;
                room += n;
            }
        }

        head = wpos;
        tail = rpos;
    }

    void Delay::process(float *out, const float *in, size_t count)
    {
        run(out, in, 1.0f, false, count);
    }

    void Delay::process(float *out, const float *in, float gain, size_t count)
    {
        run(out, in, gain, true, count);
    }

    float Delay::process(float in)
    {
        if (delay == 0)
            return in;

        buffer[head]       = in;
        const float result = buffer[tail];
        head               = (head + 1) & (size - 1);
        tail               = (tail + 1) & (size - 1);
        return result;
    }
}
