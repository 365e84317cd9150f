#include <core/dynamics/follower.h>
#include <core/conversions.h>

#include <math.h>

namespace urx
{
    float follower_tau(size_t sample_rate, float time_ms)
    {
        // 0.29289323 = 1 - 1/sqrt(2); N = 0 makes the exponent -inf, tau 1.
        const float n = millis_to_samples(float(sample_rate), time_ms);
        return 1.0f - expf(logf(0.29289323f) / n);
    }
}
