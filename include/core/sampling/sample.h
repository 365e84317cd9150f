#ifndef URX_CORE_SAMPLING_SAMPLE_H_
#define URX_CORE_SAMPLING_SAMPLE_H_

#include <stddef.h>

namespace urx
{
    // A multichannel block of audio in memory: channel c starts at
    // buffer + c * stride. Filled by its owner after init; not shared between
    // threads while it changes.
    class Sample
    {
        private:
            float *buffer; // owned; not cleared by init
            size_t frames; // samples per channel in use
            size_t stride; // samples reserved per channel, a multiple of 4
            size_t channels_count;

        public:
            Sample();
            ~Sample();

            Sample(const Sample &)            = delete;
            Sample &operator=(const Sample &) = delete;

        public:
            // Owner's thread: room for max_length samples per channel, length
            // of them in use; false for no channels, a length above
            // max_length, or when memory runs out (the sample is then empty).
            bool init(size_t channels, size_t max_length, size_t length);
            void destroy();

            bool   valid() const;
            size_t length() const { return frames; }
            size_t channels() const { return channels_count; }

            // The channel's data from offset on.
            float *getBuffer(size_t channel, size_t offset) const
            {
                return &buffer[channel * stride + offset];
            }
    };
}

#endif // URX_CORE_SAMPLING_SAMPLE_H_
