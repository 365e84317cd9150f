/*
 * Checks Convolver against a direct convolution computed in double precision. Noise from seeded
 * generators goes through the convolver in random block lengths, so results must not depend on how
 * the stream is cut. The remaining tests cover shortened and replaced kernels, where the input
 * history has to survive the change, and the silent output when no kernel is loaded.
 */
#include <core/util/convolver.h>

#include <dsp/dsp.h>
#include <support/uniform_noise.h>

#include <gtest/gtest.h>

#include <math.h>
#include <random>
#include <vector>

using namespace urx;

namespace
{
    // O(N*M) convolution of the whole input with the first `length` taps.
    std::vector<float> reference(const std::vector<float> &x, const std::vector<float> &k, size_t length)
    {
        // Samples before the start count as zero, which is what a convolver with an empty history
        // must reproduce.
        std::vector<float> y(x.size(), 0.0f);
        for (size_t n = 0; n < x.size(); ++n)
        {
            double acc = 0.0;
            for (size_t j = 0; (j < length) && (j <= n); ++j)
                acc += double(k[j]) * x[n - j];
            y[n] = float(acc);
        }
        return y;
    }

    // Runs the convolver over x in random block lengths up to max_block.
    std::vector<float> run(Convolver &c, const std::vector<float> &x, std::mt19937 &rng, size_t max_block)
    {
        // NaN fails the later comparison, so a sample the convolver leaves unwritten cannot pass
        // unnoticed.
        std::vector<float> y(x.size(), NAN);
        for (size_t done = 0; done < x.size(); )
        {
            // The draw can be 0, so empty blocks are exercised too; they leave done where it is
            // and the loop draws again. The second bound cuts the last block to what is left of x.
            const size_t n = std::min(size_t(rng() % (max_block + 1)), x.size() - done);
            c.process(&y[done], &x[done], n);
            done += n;
        }
        return y;
    }

    // A failed ASSERT here returns from this helper only; the calling test carries on with its
    // next statement.
    void expect_near(const std::vector<float> &a, const std::vector<float> &b, float tol, const char *what)
    {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_NEAR(a[i], b[i], tol) << what << " sample " << i;
    }

    class ConvolverTest: public ::testing::Test
    {
        protected:
            static void SetUpTestSuite() { dsp::init(); }
    };
}

TEST_F(ConvolverTest, RandomSplitsMatchDirectConvolution)
{
    std::mt19937 rng(42);
    // The lengths sit on and around small powers of two, and 129 is one tap past 128. The
    // tolerance below allows for float rounding over that many products.
    for (size_t length: { 1, 2, 3, 4, 5, 10, 17, 64, 129 })
    {
        const std::vector<float> k = uniform_noise(rng, length);
        const std::vector<float> x = uniform_noise(rng, 3000);
        Convolver c;
        ASSERT_TRUE(c.init(k.data(), k.size()));
        // Blocks both shorter and far longer than the history.
        const std::vector<float> y = run(c, x, rng, 4 * length + 700);
        SCOPED_TRACE(testing::Message() << "kernel length " << length);
        expect_near(y, reference(x, k, length), 1e-4f, "full kernel");
    }
}

TEST_F(ConvolverTest, UnitAndShiftKernels)
{
    const std::vector<float> x = { 1, 2, 3, 4, 5, 6 };
    std::vector<float> y(x.size());

    const float one[] = { 1.0f };
    Convolver pass;
    ASSERT_TRUE(pass.init(one, 1));
    pass.process(y.data(), x.data(), x.size());
    EXPECT_EQ(y, x);

    // A single 1 at tap 1 gives y[n] = x[n - 1], so the first output comes from the empty history
    // and is 0.
    const float shift[] = { 0.0f, 1.0f };
    Convolver delay;
    ASSERT_TRUE(delay.init(shift, 2));
    delay.process(y.data(), x.data(), x.size());
    EXPECT_EQ(y, (std::vector<float>{ 0, 1, 2, 3, 4, 5 }));

    // In place.
    std::vector<float> z = x;
    Convolver inplace;
    ASSERT_TRUE(inplace.init(shift, 2));
    // Input and output are the same buffer, so each input sample must be taken before the output
    // overwrites it.
    inplace.process(z.data(), z.data(), z.size());
    EXPECT_EQ(z, (std::vector<float>{ 0, 1, 2, 3, 4, 5 }));
}

TEST_F(ConvolverTest, ShortenedKernelStaysAlignedWithItsInput)
{
    std::mt19937 rng(7);
    const std::vector<float> k = uniform_noise(rng, 10);
    const std::vector<float> x = uniform_noise(rng, 2000);

    // Half of 10 taps: the first 5, with no extra delay.
    Convolver c;
    ASSERT_TRUE(c.init(k.data(), k.size()));
    c.set_length(0.5f);
    expect_near(run(c, x, rng, 300), reference(x, k, 5), 1e-5f, "half kernel");

    // Out-of-range fractions are clamped: 2 is the whole kernel, -1 none.
    Convolver whole;
    ASSERT_TRUE(whole.init(k.data(), k.size()));
    whole.set_length(2.0f);
    expect_near(run(whole, x, rng, 300), reference(x, k, 10), 1e-5f, "clamped to 1");

    Convolver none;
    ASSERT_TRUE(none.init(k.data(), k.size()));
    none.set_length(-1.0f);
    // With no taps left the output must be exactly zero, hence the zero tolerance.
    expect_near(run(none, x, rng, 300), std::vector<float>(x.size(), 0.0f), 0.0f, "clamped to 0");
}

TEST_F(ConvolverTest, LengthChangeMidStreamKeepsTheHistory)
{
    std::mt19937 rng(9);
    const std::vector<float> k = uniform_noise(rng, 12);
    const std::vector<float> x = uniform_noise(rng, 1000);
    Convolver c;
    ASSERT_TRUE(c.init(k.data(), k.size()));

    std::vector<float> y(x.size());
    c.process(y.data(), x.data(), 500);
    // A quarter of 12 taps leaves 3. Output 500 then needs x[498] and x[499], which came in before
    // the change, so clearing the history here would show up in the first samples after it.
    c.set_length(0.25f);
    c.process(&y[500], &x[500], 500);

    const std::vector<float> full = reference(x, k, 12), part = reference(x, k, 3);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(y[i], (i < 500) ? full[i] : part[i], 1e-5f) << i;
}

TEST_F(ConvolverTest, NewKernelContinuesOnTheSameHistory)
{
    std::mt19937 rng(11);
    const std::vector<float> a = uniform_noise(rng, 8), b = uniform_noise(rng, 8);
    const std::vector<float> x = uniform_noise(rng, 600);
    Convolver c;
    ASSERT_TRUE(c.init(a.data(), a.size()));

    std::vector<float> y(x.size());
    c.process(y.data(), x.data(), 300);
    // A second init with a kernel of the same length swaps the taps but not the past input: y[300]
    // is the sum of b[j] * x[300 - j], reaching back to x[293].
    ASSERT_TRUE(c.init(b.data(), b.size()));
    c.process(&y[300], &x[300], 300);

    const std::vector<float> ya = reference(x, a, 8), yb = reference(x, b, 8);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(y[i], (i < 300) ? ya[i] : yb[i], 1e-5f) << i;
}

TEST_F(ConvolverTest, WithoutKernelTheOutputIsSilent)
{
    std::vector<float> x(100, 1.0f), y(100, NAN);
    Convolver c;
    const float k[] = { 1.0f };
    // Both an empty kernel and a null one are refused, and process must still overwrite the NaNs
    // with zeros.
    EXPECT_FALSE(c.init(k, 0));
    EXPECT_FALSE(c.init(nullptr, 4));
    c.process(y.data(), x.data(), y.size());
    EXPECT_EQ(y, std::vector<float>(100, 0.0f));

    ASSERT_TRUE(c.init(k, 1));
    // After destroy the object behaves as it did before a successful init.
    c.destroy();
    y.assign(100, NAN);
    c.process(y.data(), x.data(), y.size());
    EXPECT_EQ(y, std::vector<float>(100, 0.0f));
}
