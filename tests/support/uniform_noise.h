#ifndef URX_TESTS_SUPPORT_UNIFORM_NOISE_H_
#define URX_TESTS_SUPPORT_UNIFORM_NOISE_H_

#include <stddef.h>

#include <random>
#include <vector>

// A test signal: n floats drawn evenly from [-amplitude, amplitude).
inline std::vector<float> uniform_noise(std::mt19937 &rng, size_t n, float amplitude = 1.0f)
{
    std::uniform_real_distribution<float> d(-amplitude, amplitude);
    std::vector<float> v(n);
    for (float &x : v)
        x = d(rng);
    return v;
}

#endif // URX_TESTS_SUPPORT_UNIFORM_NOISE_H_
