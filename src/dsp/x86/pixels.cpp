/*
 * Swaps the first and third byte of each 32-bit pixel, four pixels per pass and then singly.
 */
#include <dsp/x86/vector.h>

#include <string.h>

namespace x86
{
    // Bytes 0 and 2 change places: a 16-bit rotation of w & 0x00FF00FF.
    static inline uint32_t swap_red_blue(uint32_t w)
    {
        // For 0x44332211, rb is 0x00330011 and the result is 0x44002200 | 0x00110000 | 0x00000033
        // = 0x44112233.
        const uint32_t rb = w & 0x00FF00FF;
        return (w & 0xFF00FF00) | (rb << 16) | (rb >> 16);
    }

    void rgba32_to_bgra32(void *dst, const void *src, size_t count)
    {
        uint8_t       *d = static_cast<uint8_t *>(dst);
        const uint8_t *s = static_cast<const uint8_t *>(src);

        uint32_t w[4];
        for (; count >= 4; count -= 4, d += sizeof(w), s += sizeof(w))
        {
            // Copying through w allows any alignment, and loading the whole block before storing
            // lets dst equal src.
            memcpy(w, s, sizeof(w));
            w[0] = swap_red_blue(w[0]);
            w[1] = swap_red_blue(w[1]);
            w[2] = swap_red_blue(w[2]);
            w[3] = swap_red_blue(w[3]);
            memcpy(d, w, sizeof(w));
        }
        for (; count > 0; --count, d += sizeof(w[0]), s += sizeof(w[0]))
        {
            memcpy(w, s, sizeof(w[0]));
            w[0] = swap_red_blue(w[0]);
            memcpy(d, w, sizeof(w[0]));
        }
    }
}
