#include <dsp/dsp.h>
#include <dsp/native/vector.h>

// Both go through the table, so that the fastest installed members do the
// work.
namespace native
{
    void abs_normalized(float *dst, const float *src, size_t count)
    {
        dsp::abs(dst, src, count);
        const float m = dsp::max(dst, count);
        if (m != 0.0f) // a NaN peak counts as not 0
            dsp::scale(dst, dst, 1.0f / m, count);
    }

    void normalize(float *dst, const float *src, size_t count)
    {
        float min = 0.0f, max = 0.0f;
        dsp::minmax(src, count, &min, &max);
        min              = (min > 0.0f) ? min : -min;
        max              = (max > 0.0f) ? max : -max;
        const float peak = (min > max) ? min : max;
        if (peak > 0.0f)
            dsp::scale(dst, src, 1.0f / peak, count);
        else
            dsp::copy(dst, src, count);
    }
}
