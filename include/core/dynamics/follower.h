#ifndef URX_CORE_DYNAMICS_FOLLOWER_H_
#define URX_CORE_DYNAMICS_FOLLOWER_H_

#include <math.h>
#include <stddef.h>

namespace urx
{
    // One-pole coefficient that covers 1/sqrt(2) of a step after time_ms;
    // 0 ms (or a sample rate of 0) gives 1, an immediate follower.
    float follower_tau(size_t sample_rate, float time_ms);

    // One step of an attack/release follower with a release threshold: at or
    // below it the attack coefficient applies even to a falling level, so a
    // quiet envelope rises and falls at the attack speed.
    inline float follow_level(float env, float x, float release_threshold, float tau_attack, float tau_release)
    {
        const bool releasing = (env > release_threshold) && (x <= env);
        return env + (x - env) * (releasing ? tau_release : tau_attack);
    }

    // One step of a plain attack/release follower.
    inline float follow_level(float env, float x, float tau_attack, float tau_release)
    {
        return env + (x - env) * ((x > env) ? tau_attack : tau_release);
    }

    // A NaN or infinite input must not freeze a follower for good.
    inline float finite_or_zero(float env)
    {
        return isfinite(env) ? env : 0.0f;
    }
}

#endif // URX_CORE_DYNAMICS_FOLLOWER_H_
