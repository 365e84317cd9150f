/*
 * Replaces values that would upset later processing: NaNs and infinities by fixed patterns,
 * subnormals by zero.
 */
#include <dsp/native/vector.h>

#include <math.h>

#include "../bits.h"

namespace native
{
    // Replacement pattern of a non-finite value, or false for a finite one.
    static inline bool saturated(const float *p, uint32_t *w)
    {
        const float v = *p;
        if (isnan(v))
            *w = dsp::SATURATED_NAN;
        else if (isinf(v))
            *w = (v < 0.0f) ? dsp::SATURATED_N_INF : dsp::SATURATED_P_INF;
        else
            return false;
        return true;
    }

    void copy_saturated(float *dst, const float *src, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            uint32_t w;
            // w is set just for non-finite input; a finite value supplies its own bits here and
            // passes unchanged.
            if (!saturated(&src[i], &w))
                w = dsp::load_bits(&src[i]);
            dsp::store_bits(&dst[i], w);
        }
    }

    void saturate(float *dst, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            uint32_t w;
            // Finite elements are not written at all.
            if (saturated(&dst[i], &w))
                dsp::store_bits(&dst[i], w);
        }
    }

    void avoid_denormals(float *dst, const float *src, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const uint32_t w = dsp::load_bits(&src[i]);
            // Without the sign, patterns up to 0x7FFFFF have a zero exponent: subnormals and both
            // zeros become +0, while 0x800000, the smallest normal value, is kept.
            dsp::store_bits(&dst[i], ((w & 0x7FFFFFFF) <= 0x7FFFFF) ? 0 : w);
        }
    }
}
