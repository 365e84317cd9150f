/*
 * Produces pseudo-random floats from 0 up to but not including 1 by stepping four 32-bit
 * generators in turn. init(seed) derives their constants and start states from the seed, so equal
 * seeds give equal sequences; random() seeds from the clock if that has not been done yet. Each
 * draw changes index and one generator, so threads sharing an object need a lock around it.
 */
#include <core/util/randomizer.h>

#include <math.h>
#include <time.h>

namespace urx
{
    const uint32_t Randomizer::vMul1[16] = {
        0x43ca16c1, 0x451222f3, 0x465e0183, 0x47f27263,
        0x4212ffe9, 0x4433f6ad, 0x40f31425, 0x412318bb,
        0x48f39cbf, 0x49b18a45, 0x4d341bbf, 0x4e93a169,
        0x4bacd5e5, 0x4c55e139, 0x4f11db4d, 0x4a901f8b
    };

    const uint32_t Randomizer::vMul2[16] = {
        0x4c37c68f, 0x4d59b853, 0x4ef1d1e9, 0x4fe16c01,
        0x40fc2271, 0x44e335c1, 0x450fc1bb, 0x48cc3d07,
        0x493737a9, 0x4182e63f, 0x42198197, 0x43fc5611,
        0x4ac116eb, 0x4b0faf0d, 0x46777db9, 0x4730a64d
    };

    const uint32_t Randomizer::vAdders[16] = {
        0x000551ff, 0x000633f5, 0x00011fcf, 0x00021b81,
        0x00075af1, 0x00080be5, 0x000330a7, 0x00040d0b,
        0x000c2521, 0x000dd113, 0x0009eea5, 0x000ae007,
        0x00092df5, 0x000b42bd, 0x000e1b15, 0x000f054d
    };

    namespace
    {
        // The largest float below 1: a state near 2^32 would round up to 1.
        constexpr float BELOW_ONE = 0.99999994f;

        inline uint32_t rotate_left(uint32_t x, unsigned bits)
        {
            // Shifting a 32-bit value by 32 is undefined, and init() does ask for 0 bits.
            return (bits == 0) ? x : ((x << bits) | (x >> (32 - bits)));
        }
    }

    Randomizer::Randomizer()
    {
        for (size_t i = 0; i < 4; ++i)
            generators[i] = generator_t{ 0, 0, 0, 0 };
        // An index that no generator has marks the object as unseeded; random() tests for it.
        index = size_t(-1);
    }

    void Randomizer::init(uint32_t seed)
    {
        for (size_t i = 0; i < 4; ++i)
        {
            // Seed 0x12345678 with i = 1 gives r = 0x34567812, whose low digits 2, 1 and 8 pick
            // vAdders[2], vMul1[1] and vMul2[8].
            const uint32_t r = rotate_left(seed, unsigned(8 * i));
            generator_t   *g = &generators[i];
            g->add           = vAdders[r & 0x0f];
            g->mul1          = vMul1[(r >> 4) & 0x0f];
            g->mul2          = vMul2[(r >> 8) & 0x0f];
            g->last          = (seed >> 4) ^ r;
        }
        index = 0;
    }

    void Randomizer::init()
    {
        struct timespec ts;
        uint32_t        seed;
        if (clock_gettime(CLOCK_REALTIME, &ts) == 0)
            seed = uint32_t(ts.tv_nsec) ^ uint32_t(ts.tv_sec);
        else
            seed = uint32_t(time(nullptr));
        init(seed);
    }

    float Randomizer::random(random_function_t func)
    {
        if (index == size_t(-1))
            init();

        generator_t *g = &generators[index];
        index          = (index + 1) & 3;

        const uint32_t product = g->last * g->mul2; // truncated before the shift
        g->last                = g->mul1 * g->last + (product >> 16) + g->add;

        float v = float(g->last * 2.32830643654e-10);
        // The curve keeps 0 and 1 in place and pushes values between them down: 0.5 becomes about
        // 0.13.
        if (func == RND_EXP)
            v = (expf(float(v * 3.844231028159117)) - 1.0f) / (expf(3.8442311f) - 1.0f);

        return (v < 1.0f) ? v : BELOW_ONE;
    }
}
