#include <core/util/randomizer.h>

#include <gtest/gtest.h>

#include <math.h>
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

TEST(RandomizerTest, UnseededSeedsItselfFromTheClock)
{
    Randomizer r;
    const float v = r.random(RND_LINEAR);
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
}
