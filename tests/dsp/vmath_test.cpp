// The logarithm and exponential of the vector math unit against the C
// library over the ranges they serve, and, where SSE2 is compiled in, the
// four-lane forms against the portable ones bit for bit.

#include <dsp/vmath.h>

#include <gtest/gtest.h>

#include <float.h>
#include <math.h>
#include <stdint.h>
#include <string.h>
#include <vector>

namespace
{
    uint32_t to_bits(float x)
    {
        uint32_t w;
        memcpy(&w, &x, sizeof(w));
        return w;
    }

    float from_bits(uint32_t w)
    {
        float x;
        memcpy(&x, &w, sizeof(x));
        return x;
    }

    // Position on the number line in representable floats.
    int64_t ordinal(float x)
    {
        const uint32_t w = to_bits(x);
        return (w & 0x80000000u) ? -int64_t(w & 0x7FFFFFFFu) : int64_t(w);
    }

    uint64_t ulps(float a, float b)
    {
        const int64_t d = ordinal(a) - ordinal(b);
        return uint64_t((d < 0) ? -d : d);
    }

    // Bit patterns from first to last: every 11th one inside [dense_lo,
    // dense_hi), every stride-th elsewhere, and last itself.
    std::vector<float> patterns(uint32_t first, uint32_t last, uint32_t stride,
                                uint32_t dense_lo, uint32_t dense_hi)
    {
        std::vector<float> v;
        for (uint64_t w = first; w < last; )
        {
            v.push_back(from_bits(uint32_t(w)));
            w += ((w >= dense_lo) && (w < dense_hi)) ? 11 : stride;
        }
        v.push_back(from_bits(last));
        return v;
    }

    struct worst_t
    {
        uint64_t    most    = 0;
        float       at      = 0.0f;

        void take(float x, float got, float want)
        {
            const uint64_t u = ulps(got, want);
            if (u > most)
            {
                most    = u;
                at      = x;
            }
        }
    };

    // Runs f over xs against ref, and checks the four-lane form lane by lane.
    template <class Scalar, class Ref>
    worst_t sweep(const std::vector<float> &xs, Scalar f, Ref ref, bool lanes_log)
    {
        worst_t worst;
        for (size_t i = 0; i < xs.size(); ++i)
        {
            const float y = f(xs[i]);
            worst.take(xs[i], y, ref(xs[i]));
            if (!isfinite(y))
                ADD_FAILURE() << "non-finite result at " << xs[i];
        }
#if defined(__SSE2__)
        for (size_t i = 0; i + 4 <= xs.size(); i += 4)
        {
            alignas(16) float out[4];
            const __m128 v = _mm_loadu_ps(&xs[i]);
            _mm_store_ps(out, lanes_log ? dsp::vmath::log(v) : dsp::vmath::exp(v));
            for (size_t j = 0; j < 4; ++j)
                if (to_bits(out[j]) != to_bits(f(xs[i + j])))
                {
                    ADD_FAILURE() << "lane " << j << " of " << xs[i + j] << ": " << out[j] << " != " << f(xs[i + j]);
                    return worst;
                }
        }
#else
        (void)lanes_log;
#endif
        return worst;
    }

    float vlog(float x) { return dsp::vmath::log(x); }
    float vexp(float x) { return dsp::vmath::exp(x); }
    float clog(float x) { return logf(x); }
    float cexp(float x) { return expf(x); }
}

TEST(VectorMath, LogarithmStaysWithinOneUlpOfTheCLibrary)
{
    // Densely over [0.5, 2), where the result crosses 0 and the mantissa is
    // folded at sqrt(2); a sample of all the other positive normal floats.
    const std::vector<float> xs = patterns(to_bits(FLT_MIN), to_bits(FLT_MAX), 4093,
        to_bits(0.5f), to_bits(2.0f));
    const worst_t w = sweep(xs, vlog, clog, true);
    EXPECT_LE(w.most, 1u) << "at " << w.at;

    EXPECT_EQ(0.0f, dsp::vmath::log(1.0f));
    EXPECT_EQ(logf(FLT_MIN), dsp::vmath::log(FLT_MIN));
    EXPECT_EQ(logf(FLT_MAX), dsp::vmath::log(FLT_MAX));
}

TEST(VectorMath, ExponentialStaysWithinOneUlpOfTheCLibrary)
{
    using namespace dsp::vmath::constants;
    // Both signs up to the ends of the served range; densely over [0.25, 1),
    // which spans the reduced argument on both sides of 0.
    const std::vector<float> pos = patterns(0, to_bits(EXP_MAX), 4093, to_bits(0.25f), to_bits(1.0f));
    const std::vector<float> neg = patterns(to_bits(-0.0f), to_bits(EXP_MIN), 4093, to_bits(-0.25f), to_bits(-1.0f));
    for (const std::vector<float> *xs : { &pos, &neg })
    {
        const worst_t w = sweep(*xs, vexp, cexp, false);
        EXPECT_LE(w.most, 1u) << "at " << w.at;
    }

    EXPECT_EQ(1.0f, dsp::vmath::exp(0.0f));
    EXPECT_EQ(1.0f, dsp::vmath::exp(-0.0f));
    EXPECT_GE(dsp::vmath::exp(EXP_MIN), FLT_MIN);
}

TEST(VectorMath, ExponentialOutsideItsRangeGivesNoSubnormalNorInfinity)
{
    using namespace dsp::vmath::constants;
    const float below = nextafterf(EXP_MIN, -INFINITY);
    for (float x : { below, -100.0f, -1e30f, -INFINITY, NAN })
        EXPECT_EQ(0.0f, dsp::vmath::exp(x)) << x;

    const float top = dsp::vmath::exp(EXP_MAX);
    EXPECT_TRUE(isfinite(top));
    for (float x : { nextafterf(EXP_MAX, INFINITY), 88.72f, 1e30f, INFINITY })
        EXPECT_EQ(top, dsp::vmath::exp(x)) << x;

#if defined(__SSE2__)
    alignas(16) float out[4];
    _mm_store_ps(out, dsp::vmath::exp(_mm_setr_ps(below, NAN, INFINITY, -INFINITY)));
    EXPECT_EQ(0.0f, out[0]);
    EXPECT_EQ(0.0f, out[1]);
    EXPECT_EQ(top, out[2]);
    EXPECT_EQ(0.0f, out[3]);
#endif
}
