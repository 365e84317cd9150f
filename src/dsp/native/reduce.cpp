#include <dsp/native/vector.h>

#include <math.h>

namespace native
{
    float min(const float *src, size_t count)
    {
        if (count == 0)
            return 0.0f;
        float m = src[0];
        for (size_t i = 1; i < count; ++i)
            if (m > src[i])
                m = src[i];
        return m;
    }

    float max(const float *src, size_t count)
    {
        if (count == 0)
            return 0.0f;
        float m = src[0];
        for (size_t i = 1; i < count; ++i)
            if (src[i] > m)
                m = src[i];
        return m;
    }

    float abs_max(const float *src, size_t count)
    {
        if (count == 0)
            return 0.0f;
        float m = fabsf(src[0]);
        for (size_t i = 1; i < count; ++i)
        {
            const float a = fabsf(src[i]);
            if (a > m)
                m = a;
        }
        return m;
    }

    float abs_min(const float *src, size_t count)
    {
        if (count == 0)
            return 0.0f;
        float m = fabsf(src[0]);
        for (size_t i = 1; i < count; ++i)
        {
            const float a = fabsf(src[i]);
            if (m > a)
                m = a;
        }
        return m;
    }

    void minmax(const float *src, size_t count, float *min, float *max)
    {
        if (count == 0)
            return;
        float lo = src[0], hi = src[0];
        for (size_t i = 1; i < count; ++i)
        {
            const float x = src[i];
            if (lo > x)
                lo = x;
            if (x > hi)
                hi = x;
        }
        *min = lo;
        *max = hi;
    }

    size_t min_index(const float *src, size_t count)
    {
        size_t index = 0;
        for (size_t i = 1; i < count; ++i)
            if (src[index] > src[i])
                index = i;
        return index;
    }

    size_t max_index(const float *src, size_t count)
    {
        size_t index = 0;
        for (size_t i = 1; i < count; ++i)
            if (src[i] > src[index])
                index = i;
        return index;
    }

    size_t abs_min_index(const float *src, size_t count)
    {
        if (count == 0)
            return 0;
        size_t index = 0;
        float m = fabsf(src[0]);
        for (size_t i = 1; i < count; ++i)
        {
            const float a = fabsf(src[i]);
            if (m > a)
            {
                m = a;
                index = i;
            }
        }
        return index;
    }

    size_t abs_max_index(const float *src, size_t count)
    {
        if (count == 0)
            return 0;
        size_t index = 0;
        float m = fabsf(src[0]);
        for (size_t i = 1; i < count; ++i)
        {
            const float a = fabsf(src[i]);
            if (a > m)
            {
                m = a;
                index = i;
            }
        }
        return index;
    }

    float h_sum(const float *src, size_t count)
    {
        float s = 0.0f;
        for (size_t i = 0; i < count; ++i)
            s += src[i];
        return s;
    }

    float h_sqr_sum(const float *src, size_t count)
    {
        float s = 0.0f;
        for (size_t i = 0; i < count; ++i)
            s += src[i] * src[i];
        return s;
    }

    float h_abs_sum(const float *src, size_t count)
    {
        float s = 0.0f;
        for (size_t i = 0; i < count; ++i)
        {
            const float x = src[i];
            if (x >= 0.0f)
                s += x;
            else
                s -= x;
        }
        return s;
    }

    float scalar_mul(const float *a, const float *b, size_t count)
    {
        float s = 0.0f;
        for (size_t i = 0; i < count; ++i)
            s += a[i] * b[i];
        return s;
    }
}
