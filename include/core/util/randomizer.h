#ifndef URX_CORE_UTIL_RANDOMIZER_H_
#define URX_CORE_UTIL_RANDOMIZER_H_

#include <stddef.h>
#include <stdint.h>

namespace urx
{
    // Shape of the random values.
    enum random_function_t
    {
        RND_LINEAR = 0, // evenly distributed over [0, 1)
        RND_EXP    = 1  // exponentially skewed towards 0, still in [0, 1)
    };

    // Pseudo-random floats for audio purposes (humanisation, variation): four
    // multiply-add generators used in turn, each with constants picked from
    // three tables by bits of the seed. Seeds itself from the clock on first
    // use. Not cryptographic and not thread-safe: each user keeps its own.
    class Randomizer
    {
        public:
            static const uint32_t vMul1[16];
            static const uint32_t vMul2[16];
            static const uint32_t vAdders[16];

        private:
            struct generator_t
            {
                    uint32_t last; // state
                    uint32_t mul1;
                    uint32_t mul2;
                    uint32_t add;
            };

            generator_t generators[4];
            size_t      index; // generator used next; size_t(-1) until seeded

        public:
            Randomizer();

        public:
            // Any thread that owns the randomizer: seeds the generators.
            void init(uint32_t seed);
            // Same, seeded from the real-time clock.
            void init();

            // The next value in [0, 1).
            float random(random_function_t func);
    };
}

#endif // URX_CORE_UTIL_RANDOMIZER_H_
