/*
 * Fills arrays with gain curves for coloured noise, one value per bin. White is flat; the other
 * four colours are power laws from basic_noise() with exponents -1, -0.5, 0.5 and 1. noise() picks
 * the curve by type, and reverse_noise() picks the one with the opposite exponent, so that the two
 * multiply to about 1 at each bin.
 */
#include <core/util/envelope.h>

#include <math.h>

namespace urx
{
    namespace envelope
    {
        const char * const envelopes[] = {
            "Purple noise",
            "Blue noise",
            "White noise",
            "Pink noise",
            "Brown noise",
            nullptr
        };

        // (2400 * i / n)^p, with 1 at bin 0.
        static void basic_noise(float *dst, size_t n, float p)
        {
            if (n == 0)
                return;

            // logf(0) is minus infinity, which would make bin 0 infinite for a negative p and zero
            // for a positive one.
            dst[0]  = 1.0f;
            float k = 2400.0f / float(n);
            for (size_t i = 1; i < n; ++i)
                dst[i] = expf(p * logf(float(i) * k));
        }

        void white_noise(float *dst, size_t n)
        {
            for (size_t i = 0; i < n; ++i)
                dst[i] = 1.0f;
        }

        void pink_noise(float *dst, size_t n)
        {
            // The exponent comes to -0.5: with n = 2400, bin 4 gets 4^-0.5 = 0.5, half of bin 1.
            basic_noise(dst, n, logf(0.5f) / logf(4.0f));
        }

        void brown_noise(float *dst, size_t n)
        {
            basic_noise(dst, n, -1.0f);
        }

        void blue_noise(float *dst, size_t n)
        {
            basic_noise(dst, n, logf(2.0f) / logf(4.0f));
        }

        void purple_noise(float *dst, size_t n)
        {
            basic_noise(dst, n, 1.0f);
        }

        void noise(float *dst, size_t n, envelope_t type)
        {
            switch (type)
            {
                case PURPLE_NOISE: purple_noise(dst, n); break;
                case BLUE_NOISE: blue_noise(dst, n); break;
                case WHITE_NOISE: white_noise(dst, n); break;
                case PINK_NOISE: pink_noise(dst, n); break;
                case BROWN_NOISE: brown_noise(dst, n); break;
                // An unknown type leaves dst as it was, so the caller can't count on it being
                // written.
                default: break;
            }
        }

        void reverse_noise(float *dst, size_t n, envelope_t type)
        {
            switch (type)
            {
                case PURPLE_NOISE: brown_noise(dst, n); break;
                case BLUE_NOISE: pink_noise(dst, n); break;
                case WHITE_NOISE: white_noise(dst, n); break;
                case PINK_NOISE: blue_noise(dst, n); break;
                case BROWN_NOISE: purple_noise(dst, n); break;
                default: break;
            }
        }
    }
}
