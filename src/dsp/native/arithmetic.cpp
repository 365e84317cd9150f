/*
 * Scalar loops for element-wise arithmetic on float arrays. Each element is read before the same
 * index is written, so a source may be the very same array as dst, and a count of zero does
 * nothing.
 */
#include <dsp/native/vector.h>

#include "../bits.h"

namespace native
{
    // Clearing the sign bit as an integer also turns -0 into +0 and keeps NaN payloads: 0xBF800000
    // (-1) becomes 0x3F800000 (1).
    void abs(float *dst, const float *src, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            dsp::store_bits(&dst[i], dsp::load_bits(&src[i]) & 0x7FFFFFFF);
    }

    void scale(float *dst, const float *src, float k, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            dst[i] = src[i] * k;
    }

    void multiply(float *dst, const float *src1, const float *src2, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            dst[i] = src1[i] * src2[i];
    }

    void add(float *dst, const float *src, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            dst[i] += src[i];
    }

    void sub(float *dst, const float *src, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            dst[i] -= src[i];
    }

    void add_multiplied(float *dst, const float *src, float k, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            dst[i] += src[i] * k;
    }

    void sub_multiplied(float *dst, const float *src, float k, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            dst[i] -= src[i] * k;
    }

    void accumulate(float *dst, const float *src, float k, float p, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            dst[i] = dst[i] * k + src[i] * p;
    }

    // Moves dst towards src by the fraction k: from 2 towards 10 with k = 0.25 gives 4.
    void integrate(float *dst, const float *src, float k, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            dst[i] += (src[i] - dst[i]) * k;
    }

    void mix(float *dst, const float *src1, const float *src2, float k1, float k2, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            dst[i] = src1[i] * k1 + src2[i] * k2;
    }

    // The two products are summed before dst is added, an order that affects rounding.
    void mix_add(float *dst, const float *src1, const float *src2, float k1, float k2, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            dst[i] += src1[i] * k1 + src2[i] * k2;
    }
}
