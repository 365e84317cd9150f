#include <core/conversions.h>

#include <math.h>

namespace urx
{
    float seconds_to_samples(float sample_rate, float time)
    {
        return time * sample_rate;
    }

    float millis_to_samples(float sample_rate, float time)
    {
        return seconds_to_samples(sample_rate, time * 0.001f);
    }

    float db_to_gain(float db)
    {
        // The product is formed in double and narrowed before the exponential,
        // so that every caller gets the same single-precision factor.
        const float x = float(double(db) * 2.302585092994046 * 0.05);
        return expf(x);
    }
}
