/*
 * Adds logarithmic levels to plot coordinates and swaps the red and blue bytes of pixels.
 */
#include <dsp/native/vector.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

namespace native
{
    void axis_apply_log(float *x, float *y, const float *v, float zero, float norm_x, float norm_y, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            float a = v[i];
            if (a < 0.0f)
                a = -a;
            if (1e-8 > double(a)) // silence is drawn at the floor
                a = 1e-8f;
            // The result is added to x and y, so both must hold their origin beforehand. A level
            // with a * zero = 1 does not move the point.
            const float l = logf(a * zero);
            x[i] += norm_x * l;
            y[i] += norm_y * l;
        }
    }

    void rgba32_to_bgra32(void *dst, const void *src, size_t count)
    {
        uint8_t       *d = static_cast<uint8_t *>(dst);
        const uint8_t *s = static_cast<const uint8_t *>(src);
        for (size_t i = 0; i < count; ++i, d += 4, s += 4)
        {
            uint32_t w;
            memcpy(&w, s, sizeof(w));
            // Bytes 0 and 2 trade places, the others stay: 0x44332211 becomes 0x44112233.
            w = (w & 0xFF00FF00) | ((w & 0x00FF0000) >> 16) | ((w & 0x000000FF) << 16);
            memcpy(d, &w, sizeof(w));
        }
    }
}
