#ifndef URX_SRC_DSP_NATIVE_FFT_BIT_REVERSE_H_
#define URX_SRC_DSP_NATIVE_FFT_BIT_REVERSE_H_

#include <stddef.h>
#include <stdint.h>

// Bit reversal of FFT indices, shared by the portable and the SSE
// transforms. The helpers have internal linkage so that each family's copy
// is compiled with that family's instruction set.

// Entry i is i with its eight bits reversed.
extern const uint8_t __rb[256];

namespace fft_bits
{
    static inline uint32_t reverse8(uint32_t i, size_t rank)
    {
        return uint32_t(__rb[i]) >> (8 - rank);
    }

    static inline uint32_t reverse16(uint32_t i, size_t rank)
    {
        const uint32_t r = (uint32_t(__rb[i & 0xff]) << 8) | __rb[(i >> 8) & 0xff];
        return r >> (16 - rank);
    }

    static inline uint32_t reverse32(uint32_t i, size_t rank)
    {
        uint32_t r = __builtin_bswap32(i);
        r          = ((r & 0xf0f0f0f0u) >> 4) | ((r & 0x0f0f0f0fu) << 4);
        r          = ((r & 0xccccccccu) >> 2) | ((r & 0x33333333u) << 2);
        r          = ((r & 0xaaaaaaaau) >> 1) | ((r & 0x55555555u) << 1);
        return r >> (32 - rank);
    }

    // Reverses the lowest rank bits of i, rank <= 30.
    static inline size_t reverse(size_t i, size_t rank)
    {
        if (rank <= 8)
            return reverse8(uint32_t(i), rank);
        if (rank <= 16)
            return reverse16(uint32_t(i), rank);
        return reverse32(uint32_t(i), rank);
    }

    // Bit-reversal permutation, 1 <= rank <= 30: src into dst when both
    // arrays of dst differ from their sources, otherwise in place after
    // moving src into dst.
    void permute(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank);

    // True when the permutation can write dst directly from src.
    static inline bool is_copy(const float *dst_re, const float *dst_im, const float *src_re, const float *src_im)
    {
        return (dst_re != src_re) && (dst_im != src_im);
    }
}

#endif // URX_SRC_DSP_NATIVE_FFT_BIT_REVERSE_H_
