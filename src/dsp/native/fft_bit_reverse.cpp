/*
 * Holds the byte table behind the inline index reversals and applies the bit-reversal permutation
 * to a pair of real and imaginary arrays.
 */
#include <dsp/dsp.h>

#include "fft_bit_reverse.h"

const uint8_t __rb[256] = {
#define URX_RB2(n) n, n + 0x80, n + 0x40, n + 0xc0
#define URX_RB4(n) URX_RB2(n), URX_RB2(n + 0x20), URX_RB2(n + 0x10), URX_RB2(n + 0x30)
#define URX_RB6(n) URX_RB4(n), URX_RB4(n + 0x08), URX_RB4(n + 0x04), URX_RB4(n + 0x0c)
    URX_RB6(0x00), URX_RB6(0x02), URX_RB6(0x01), URX_RB6(0x03)
#undef URX_RB6
#undef URX_RB4
#undef URX_RB2
};

namespace fft_bits
{
    void permute(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank)
    {
        const size_t n = size_t(1) << rank;

        if (is_copy(dst_re, dst_im, src_re, src_im))
        {
            for (size_t i = 0; i < n; ++i)
            {
                const size_t j = reverse(i, rank);
                dst_re[i]      = src_re[j];
                dst_im[i]      = src_im[j];
            }
            return;
        }

        // With one array shared, the other is still moved, so that a single swap loop serves both.
        // These calls need dsp::move installed.
        if (dst_re != src_re)
            dsp::move(dst_re, src_re, n);
        if (dst_im != src_im)
            dsp::move(dst_im, src_im, n);
        // The first and last index are their own reversals and are skipped.
        for (size_t i = 1; i + 1 < n; ++i)
        {
            const size_t j = reverse(i, rank);
            // Reversal is its own inverse, so swapping just for i < j handles a pair once: at rank
            // 3, 1-4 and 3-6 swap while 2 stays.
            if (i >= j)
                continue;
            const float re = dst_re[i], im = dst_im[i];
            dst_re[i] = dst_re[j];
            dst_im[i] = dst_im[j];
            dst_re[j] = re;
            dst_im[j] = im;
        }
    }
}
