#include <dsp/native/vector.h>

namespace native
{
    float convolve_single(const float *src, const float *conv, size_t length)
    {
        float s = 0.0f;
        for (size_t j = 0; j < length; ++j)
            s += src[j] * conv[j];
        return s;
    }

    void convolve(float *dst, const float *src, const float *conv, size_t length, size_t count)
    {
        // Ascending order: dst may be src, since dst[i] is written only after
        // the last read of src[i].
        for (size_t i = 0; i < count; ++i)
            dst[i] = convolve_single(&src[i], conv, length);
    }
}
