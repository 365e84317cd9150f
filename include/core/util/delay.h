#ifndef URX_CORE_UTIL_DELAY_H_
#define URX_CORE_UTIL_DELAY_H_

#include <stddef.h>

namespace urx
{
    // Ring-buffer delay line with a run-time delay of up to its maximum.
    // Without a buffer (before init, after destroy) it passes its input
    // through. Allocates only in init. Audio thread, except init and destroy.
    class Delay
    {
        private:
            float *buffer; // owned ring of size floats
            size_t head;   // write position
            size_t tail;   // read position: (head - delay) mod size
            size_t delay;  // samples
            size_t size;   // ring length, a power of two

        private:
            void run(float *out, const float *in, float gain, bool scaled, size_t count);

        public:
            Delay();
            ~Delay();

            Delay(const Delay &)            = delete;
            Delay &operator=(const Delay &) = delete;

        public:
            // Owner's thread: a zeroed ring for delays up to max_delay
            // samples, delay 0; false when the ring cannot be allocated (the
            // line is then left without a buffer).
            bool init(size_t max_delay);
            void destroy();

            // Audio thread: takes effect at the next sample; a delay beyond
            // the ring wraps around its length.
            void set_delay(size_t delay);

            // Audio thread: out = in delayed; out must not overlap in.
            void process(float *out, const float *in, size_t count);
            // Audio thread: out = in delayed, times gain; out must not overlap in.
            void process(float *out, const float *in, float gain, size_t count);
            // Audio thread: one sample.
            float process(float in);
    };
}

#endif // URX_CORE_UTIL_DELAY_H_
