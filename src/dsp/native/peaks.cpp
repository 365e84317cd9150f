/*
 * Processes arrays and measures levels in the same pass, which saves a second walk over the
 * output. A running peak is fed each value as it is stored, and its result is returned or written
 * once the loop ends. The absolute minimum and maximum scan also serves the gain curve of
 * multiply_pair_extrema.
 */
#include <dsp/dsp.h>
#include <dsp/native/vector.h>
#include <dsp/running_peak.h>

#include "../bits.h"

#include <math.h>

namespace native
{
    using peak_t = dsp::running_peak_t;

    float abs_and_max(float *dst, const float *src, size_t count)
    {
        peak_t p;
        // Through the bits as abs, so that no NaN changes on its way.
        for (size_t i = 0; i < count; ++i)
        {
            // Clearing the top bit drops the sign and nothing else: -2.0f is 0xC0000000 and
            // becomes 0x40000000, which is 2.0f.
            const uint32_t w = dsp::load_bits(&src[i]) & 0x7FFFFFFF;
            dsp::store_bits(&dst[i], w);
            p.add(dsp::bits_to_float(w));
        }
        return p.result();
    }

    float abs_mid_max(float *m, const float *l, const float *r, size_t count)
    {
        peak_t p;
        for (size_t i = 0; i < count; ++i)
        {
            // Stored and masked as lr_to_mid and abs would.
            float y = (l[i] + r[i]) * 0.5f;
            // The sign goes after the averaging, so opposite channels still cancel: -0.75 and 0.25
            // give -0.25, stored as 0.25.
            dsp::store_bits(&y, dsp::load_bits(&y) & 0x7FFFFFFF);
            m[i] = y;
            p.add(y);
        }
        return p.result();
    }

    float scale_abs_max(float *dst, const float *src, float k, size_t count)
    {
        peak_t p;
        for (size_t i = 0; i < count; ++i)
        {
            // The product is kept in y, so the peak sees the stored value and dst may be src.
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

    void scale_pair_abs_max(float *dst1, float *dst2, const float *src1, const float *src2, float k, size_t count,
                            float *peak1, float *peak2)
    {
        peak_t p1, p2;
        for (size_t i = 0; i < count; ++i)
        {
            // Both products are formed before either store, so the outputs may overlay the inputs,
            // even crosswise.
            const float y1 = src1[i] * k;
            const float y2 = src2[i] * k;
            dst1[i]        = y1;
            dst2[i]        = y2;
            p1.add(y1);
            p2.add(y2);
        }
        *peak1 = p1.result();
        *peak2 = p2.result();
    }

    void multiply_pair_extrema(float *dst1, float *dst2, const float *src1, const float *src2, const float *k,
                               const float *env, size_t count, pair_extrema_t *levels)
    {
        peak_t p1, p2;
        for (size_t i = 0; i < count; ++i)
        {
            // dst1 and dst2 may overlay the sources but not k or env: those are scanned again
            // after the loop, and the levels would then describe the products.
            const float y1 = src1[i] * k[i];
            const float y2 = src2[i] * k[i];
            dst1[i]        = y1;
            dst2[i]        = y2;
            p1.add(y1);
            p2.add(y2);
        }
        levels->peak1 = p1.result();
        levels->peak2 = p2.result();
        // The scans that a history and a meter of the same arrays make.
        abs_minmax(k, count, &levels->k_min, &levels->k_max);
        // Gives 0 for an empty env.
        levels->env_max = abs_max(env, count);
    }

    void abs_minmax(const float *src, size_t count, float *min, float *max)
    {
        // The comparisons of abs_min and abs_max, in one pass.
        float lo = 0.0f, hi = 0.0f;
        // An empty array reports 0 for both, so the outputs are written in every case.
        if (count > 0)
        {
            lo = hi = fabsf(src[0]);
            for (size_t i = 1; i < count; ++i)
            {
                // For -3, 1, 2 both start at 3, then 1 lowers lo and 2 changes nothing: the result
                // is 1 and 3. A NaN after the first element fails both tests and is skipped.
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
