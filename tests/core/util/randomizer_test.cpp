#include <core/util/randomizer.h>

#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <time.h>
#include <vector>

using namespace urx;

TEST(RandomizerTest, SeedZeroStartsFromTheFirstTableEntries)
{
    Randomizer r;
    r.init(0);
    // Seed 0 gives every generator the first constants and a state of 0, so
    // the first round of four returns one value four times.
    const float first = float(0x000551ff * 2.32830643654e-10);
    EXPECT_EQ(r.random(RND_LINEAR), first);
    EXPECT_NEAR(first, 8.12e-5f, 1e-7f);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(r.random(RND_LINEAR), first) << "generator " << i;
    EXPECT_NE(r.random(RND_LINEAR), first);
}

TEST(RandomizerTest, SameSeedSameSequence)
{
    Randomizer a, b, c;
    a.init(0xdeadbeef);
    b.init(0xdeadbeef);
    c.init(0xdeadbef0);
    size_t differ = 0;
    for (size_t i = 0; i < 1000; ++i)
    {
        const float x = a.random(RND_LINEAR);
        ASSERT_EQ(x, b.random(RND_LINEAR));
        differ += (x != c.random(RND_LINEAR));
    }
    EXPECT_GT(differ, 990u);
}

TEST(RandomizerTest, ValuesStayBelowOne)
{
    // For this seed the first state is above 2^32 - 128, which rounds to
    // 1.0f in single precision.
    for (random_function_t f: { RND_LINEAR, RND_EXP })
    {
        Randomizer r;
        r.init(132814333u);
        const float v = r.random(f);
        EXPECT_LT(v, 1.0f) << "shape " << f;
        EXPECT_GT(v, 0.9999f) << "shape " << f;
    }

    Randomizer r;
    r.init(0);
    EXPECT_NEAR(r.random(RND_EXP), 0.0f, 1e-4f);
}

TEST(RandomizerTest, LinearShapeIsUniform)
{
    // Chi-square over 20 bins; 43.8 is the 0.999 quantile for 19 degrees of
    // freedom.
    Randomizer r;
    r.init(12345);
    const size_t bins = 20, n = 200000;
    std::vector<size_t> count(bins, 0);
    for (size_t i = 0; i < n; ++i)
    {
        const float v = r.random(RND_LINEAR);
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        ++count[size_t(v * bins)];
    }
    const double expected = double(n) / bins;
    double chi2 = 0.0;
    for (size_t c: count)
        chi2 += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi2, 43.8);
}

TEST(RandomizerTest, ExponentialShapeHasItsMean)
{
    // Mean of (e^(c u) - 1) / (e^c - 1) for uniform u: ((e^c - 1)/c - 1)/(e^c - 1).
    const double c = 3.844231028159117;
    const double mean = ((exp(c) - 1.0) / c - 1.0) / (exp(c) - 1.0);

    Randomizer r;
    r.init(777);
    const size_t n = 200000;
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const float v = r.random(RND_EXP);
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        sum += v;
    }
    // The standard deviation of one value is below 0.3: 5 sigma of the mean.
    EXPECT_NEAR(sum / n, mean, 5 * 0.3 / sqrt(double(n)));
}

namespace
{
    std::vector<float> first_values(Randomizer &r)
    {
        std::vector<float> v;
        for (size_t i = 0; i < 8; ++i)
            v.push_back(r.random(RND_LINEAR));
        return v;
    }

    uint64_t clock_ns()
    {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
    }
}

TEST(RandomizerTest, UnseededSeedsItselfFromTheClock)
{
    // The first value seeds it with the clock read at that moment: its
    // sequence is the one of a seed from a clock reading between the
    // readings before and after (nanoseconds XOR seconds).
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        Randomizer r;
        const uint64_t before   = clock_ns();
        const std::vector<float> unseeded = first_values(r);
        const uint64_t after    = clock_ns();
        for (float v : unseeded)
        {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 1.0f);
        }
        if ((before / 1000000000u != after / 1000000000u) || (after - before > 10000000u))
            continue;   // a second boundary or a long preemption in between

        bool found = false;
        for (uint64_t t = before; (t <= after) && (!found); ++t)
        {
            Randomizer seeded;
            seeded.init(uint32_t(t % 1000000000u) ^ uint32_t(t / 1000000000u));
            found = first_values(seeded) == unseeded;
        }
        EXPECT_TRUE(found);
        return;
    }
    FAIL() << "the clock never stayed within one second for a few milliseconds";
}

TEST(RandomizerTest, UnseededRandomizersStartedAtDifferentTimesDiffer)
{
    Randomizer first;
    const std::vector<float> a = first_values(first);
    // Wait for the clock to move on, without timing anything.
    const uint64_t started = clock_ns();
    while (clock_ns() == started)
        ;
    Randomizer second;
    EXPECT_NE(first_values(second), a);
}
