/*
 * Owns one float block for all channels of an audio sample, sized as channels times a common
 * stride. A successful init() replaces any earlier content, and destroy() returns to the empty
 * state.
 */
#include <core/sampling/sample.h>

#include <new>

namespace urx
{
    Sample::Sample()
    {
        buffer         = nullptr;
        frames         = 0;
        stride         = 0;
        channels_count = 0;
    }

    Sample::~Sample()
    {
        destroy();
    }

    bool Sample::init(size_t channels, size_t max_length, size_t length)
    {
        if ((channels == 0) || (length > max_length))
            return false;
        // The old block goes before the new one is allocated, so a failed allocation leaves the
        // sample empty.
        destroy();

        if (max_length > size_t(-1) - 3)
            return false;
        // Rounds up to a multiple of four floats: a max_length of 5 gives a stride of 8.
        const size_t stride = (max_length + 3) & ~size_t(3);
        if ((stride > 0) && (channels > size_t(-1) / sizeof(float) / stride))
            return false;

        // The floats are not zeroed; they have no defined value until written.
        float *buf = new (std::nothrow) float[channels * stride];
        if (buf == nullptr)
            return false;

        buffer         = buf;
        frames         = length;
        this->stride   = stride;
        channels_count = channels;
        return true;
    }

    void Sample::destroy()
    {
        delete[] buffer;
        buffer         = nullptr;
        frames         = 0;
        stride         = 0;
        channels_count = 0;
    }

    bool Sample::valid() const
    {
        return (buffer != nullptr) && (channels_count > 0) && (frames > 0) && (stride > 0);
    }
}
