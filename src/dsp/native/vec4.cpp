/*
 * Scalar helpers on four consecutive floats: a dot product, two shifts that insert a value at one
 * end and return the one that drops out at the other, and a clear.
 */
#include <dsp/native/vector.h>

namespace native
{
    float vec4_scalar_mul(const float *a, const float *b)
    {
        return ((a[0] * b[0] + a[1] * b[1]) + a[2] * b[2]) + a[3] * b[3];
    }

    float vec4_push(float *v, float value)
    {
        // Saved first, because the next line overwrites it.
        const float out = v[0];
        v[0]            = v[1];
        v[1]            = v[2];
        v[2]            = v[3];
        v[3]            = value;
        return out;
    }

    float vec4_unshift(float *v, float value)
    {
        const float out = v[3];
        v[3]            = v[2];
        v[2]            = v[1];
        v[1]            = v[0];
        v[0]            = value;
        return out;
    }

    void vec4_zero(float *v)
    {
        v[0] = 0.0f;
        v[1] = 0.0f;
        v[2] = 0.0f;
        v[3] = 0.0f;
    }
}
