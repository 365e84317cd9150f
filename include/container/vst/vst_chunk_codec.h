/*
 * Converts 32-bit integers and floats to and from four bytes, with the float pair passing its bit
 * pattern through the integer pair.
 */
#ifndef URX_CONTAINER_VST_VST_CHUNK_CODEC_H_
#define URX_CONTAINER_VST_VST_CHUNK_CODEC_H_

#include <stdint.h>
#include <string.h>

// The bank chunk stores every multi-byte number big-endian, whatever the
// machine.

namespace urx
{
    // Byte-wise stores let dst have any alignment; 220 becomes 00 00 00 DC.
    inline void vst_write_be32(void *dst, uint32_t v)
    {
        uint8_t *p = static_cast<uint8_t *>(dst);
        p[0]       = uint8_t(v >> 24);
        p[1]       = uint8_t(v >> 16);
        p[2]       = uint8_t(v >> 8);
        p[3]       = uint8_t(v);
    }

    inline uint32_t vst_read_be32(const void *src)
    {
        const uint8_t *p = static_cast<const uint8_t *>(src);
        // Widening comes before the shift, since a byte of 0x80 or more promoted to int would
        // overflow at 24.
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    }

    inline void vst_write_be_float(void *dst, float v)
    {
        uint32_t bits;
        // memcpy keeps the exact bits without breaking aliasing rules; 1.0f gives 3F 80 00 00.
        memcpy(&bits, &v, sizeof(bits));
        vst_write_be32(dst, bits);
    }

    inline float vst_read_be_float(const void *src)
    {
        const uint32_t bits = vst_read_be32(src);
        float          v;
        memcpy(&v, &bits, sizeof(v));
        return v;
    }
}

#endif // URX_CONTAINER_VST_VST_CHUNK_CODEC_H_
