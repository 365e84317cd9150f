#ifndef URX_CORE_UTIL_ENVELOPE_H_
#define URX_CORE_UTIL_ENVELOPE_H_

#include <stddef.h>

// Power-law spectral envelopes named after noise colours, (2400 * i / n)^p
// over n bins, and their inverses. No state: any thread.
namespace urx
{
    namespace envelope
    {
        enum envelope_t
        {
            PURPLE_NOISE, // p = 1
            BLUE_NOISE,   // p = 0.5
            WHITE_NOISE,  // p = 0
            PINK_NOISE,   // p = -0.5
            BROWN_NOISE,  // p = -1

            TOTAL
        };

        // Display names in code order, then null.
        extern const char * const envelopes[];

        // The envelope of the code; nothing for an unknown code.
        void noise(float *dst, size_t n, envelope_t type);

        // The inverse envelope (purple for brown, blue for pink and so on).
        void reverse_noise(float *dst, size_t n, envelope_t type);

        void white_noise(float *dst, size_t n);
        void pink_noise(float *dst, size_t n);
        void brown_noise(float *dst, size_t n);
        void blue_noise(float *dst, size_t n);
        void purple_noise(float *dst, size_t n);
    }
}

#endif // URX_CORE_UTIL_ENVELOPE_H_
