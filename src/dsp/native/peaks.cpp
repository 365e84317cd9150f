#include <dsp/native/vector.h>

#include <math.h>

namespace native
{
    namespace
    {
        // Running largest magnitude that remembers whether a NaN passed.
        struct peak_t
        {
                float m   = 0.0f;
                bool  nan = false;
                void  add(float x)
                {
                    const float a = fabsf(x);
                    nan           = nan || (a != a);
                    if (a > m)
                        m = a;
                }
                float result() const { return (nan) ? NAN : m; }
        };
    }

    float scale_abs_max(float *dst, const float *src, float k, size_t count)
    {
        peak_t p;
        for (size_t i = 0; i < count; ++i)
        {
            const float y = src[i] * k;
            dst[i]        = y;
            p.add(y);
        }
        return p.result();
    }

    float multiply_abs_max(float *dst, const float *src1, const float *src2, size_t count)
    {
        peak_t p;
        for (size_t i = 0; i < count; ++i)
        {
            const float y = src1[i] * src2[i];
            dst[i]        = y;
            p.add(y);
        }
        return p.result();
    }

    void abs_minmax(const float *src, size_t count, float *min, float *max)
    {
        // The comparisons of abs_min and abs_max, in one pass.
        float lo = 0.0f, hi = 0.0f;
        if (count > 0)
        {
            lo = hi = fabsf(src[0]);
            for (size_t i = 1; i < count; ++i)
            {
                const float a = fabsf(src[i]);
                if (lo > a)
                    lo = a;
                if (a > hi)
                    hi = a;
            }
        }
        *min = lo;
        *max = hi;
    }
}
