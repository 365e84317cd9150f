/*
 * Converts between left/right and mid/side, as pairs or one channel at a time. The factor of one
 * half sits on the way to mid/side, so the way back is a plain sum and difference: left 1 and
 * right 0.5 give 0.75 and 0.25, which return 1 and 0.5.
 */
#include <dsp/native/vector.h>

// Each element's inputs are read before its outputs are written, so the
// outputs may be the input arrays.
namespace native
{
    void lr_to_ms(float *m, float *s, const float *l, const float *r, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            // Local copies are needed because m may be l, and s still uses the left value.
            const float left = l[i], right = r[i];
            m[i] = (left + right) * 0.5f;
            s[i] = (left - right) * 0.5f;
        }
    }

    void lr_to_mid(float *m, const float *l, const float *r, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            m[i] = (l[i] + r[i]) * 0.5f;
    }

    void lr_to_side(float *s, const float *l, const float *r, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            s[i] = (l[i] - r[i]) * 0.5f;
    }

    void ms_to_lr(float *l, float *r, const float *m, const float *s, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            // Likewise, writing l may overwrite m before r is formed.
            const float mid = m[i], side = s[i];
            l[i] = mid + side;
            r[i] = mid - side;
        }
    }

    void ms_to_left(float *l, const float *m, const float *s, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            l[i] = m[i] + s[i];
    }

    void ms_to_right(float *r, const float *m, const float *s, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            r[i] = m[i] - s[i];
    }
}
