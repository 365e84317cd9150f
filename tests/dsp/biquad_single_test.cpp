// Single direct-form-I section: portable against a double-precision model,
// SSE against portable.

#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <random>
#include <vector>

#include <dsp/native/biquad.h>
#include <dsp/sse/biquad.h>

namespace
{
    typedef float (*single_fn_t)(float *buf, const float *ir, float sample);
    typedef void (*multi_fn_t)(float *dst, const float *src, size_t count, float *buf, const float *ir);

    // The tests take this bundle as their parameter, so each body runs unchanged against both
    // implementations. The function in available is asked before a test body starts.
    struct family_t
    {
        const char *name;
        single_fn_t single;
        multi_fn_t  multi;
        bool        (*available)();
    };

    // GoogleTest finds this overload by argument-dependent lookup and prints a parameter as its
    // name instead of as raw bytes.
    void PrintTo(const family_t &f, std::ostream *os)
    {
        *os << f.name;
    }

    bool always() { return true; }
    bool has_sse2() { return __builtin_cpu_supports("sse2"); }

    const family_t FAMILIES[] =
    {
        { "native", native::biquad_process, native::biquad_process_multi, always },
        { "sse", sse::biquad_process, sse::biquad_process_multi, has_sse2 },
    };

    // Weights of y[n-1], x[n-1], y[n-2], x[n-2], x[n] of a stable section.
    void random_ir(std::mt19937 &rng, float *ir)
    {
        std::uniform_real_distribution<float> radius(0.2f, 0.9f), angle(0.0f, 3.14159f), tap(-1.0f, 1.0f);
        const float r = radius(rng), t = angle(rng);
        // Together with ir[2] this places the poles at radius r and angles +t and -t. The radius
        // stays at or below about 0.9, inside the unit circle, so the output cannot grow without
        // bound. With r = 0.5 and t = 0 the weights are 1 and -0.25, a double pole at 0.5.
        ir[0] = 2.0f * r * cosf(t);
        ir[1] = tap(rng);
        ir[2] = -r * r;
        ir[3] = tap(rng);
        ir[4] = tap(rng);
    }

    std::vector<double> reference(const float *ir, const std::vector<float> &x)
    {
        std::vector<double> y(x.size());
        double y1 = 0, x1 = 0, y2 = 0, x2 = 0;
        for (size_t i = 0; i < x.size(); ++i)
        {
            // The history is held in double, so each product and the sum are computed in double
            // although the weights are floats.
            y[i] = ir[0] * y1 + ir[1] * x1 + ir[2] * y2 + ir[3] * x2 + ir[4] * double(x[i]);
            // The older slots must be filled first. Assigning y1 before y2 would lose y[n-1].
            y2 = y1;
            x2 = x1;
            y1 = y[i];
            x1 = x[i];
        }
        return y;
    }

    // Float rounding over a stable section, relative to the output's peak.
    const double TOLERANCE = 1e-5;

    class BiquadSingle: public ::testing::TestWithParam<family_t>
    {
        protected:
            void SetUp() override
            {
                if (!GetParam().available())
                    GTEST_SKIP() << "processor lacks the instruction set of " << GetParam().name;
            }
    };

    TEST_P(BiquadSingle, FirstTwoSamplesOfAnImpulse)
    {
        alignas(16) float ir[8] = { 0.5f, -0.25f, 0.125f, 2.0f, 0.75f };
        alignas(16) float buf[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
        EXPECT_EQ(ir[4], GetParam().single(buf, ir, 1.0f));
        // The history now holds y = 0.75 and x = 1, so the result is 0.75 * 0.5 - 0.25 * 1 =
        // 0.125.
        EXPECT_FLOAT_EQ(ir[4] * ir[0] + ir[1], GetParam().single(buf, ir, 0.0f));
        // The history runs newest first, as pairs of output and input: y[n-1], x[n-1], y[n-2],
        // x[n-2]. The impulse has therefore moved to the last two slots.
        EXPECT_FLOAT_EQ(ir[4] * ir[0] + ir[1], buf[0]);
        EXPECT_EQ(0.0f, buf[1]);
        EXPECT_EQ(ir[4], buf[2]);
        EXPECT_EQ(1.0f, buf[3]);
    }

    TEST_P(BiquadSingle, MatchesDoublePrecisionOneByOneAndInBlocks)
    {
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        for (int trial = 0; trial < 20; ++trial)
        {
            alignas(16) float ir[8];
            random_ir(rng, ir);
            std::vector<float> x(257);
            for (float &v : x)
                v = d(rng);
            const std::vector<double> ref = reference(ir, x);
            // Starting at 1 keeps the tolerance from shrinking below 1e-5 when the output is
            // quiet.
            double peak = 1.0;
            for (double v : ref)
                peak = std::max(peak, fabs(v));

            alignas(16) float buf[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
            for (size_t i = 0; i < x.size(); ++i)
                ASSERT_NEAR(ref[i], GetParam().single(buf, ir, x[i]), TOLERANCE * peak) << "sample " << i;

            // Blocks in place, from history and weights at odd addresses.
            float raw_buf[5] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }, raw_ir[6];
            // raw_ir ends right after the fifth weight, whereas ir has three spare floats.
            std::copy(ir, ir + 5, raw_ir + 1);
            std::vector<float> y = x;
            // The 257 samples are split into 100 and 157. The second call matches the reference
            // only if the first leaves its final history in raw_buf.
            GetParam().multi(y.data(), y.data(), 100, raw_buf + 1, raw_ir + 1);
            GetParam().multi(&y[100], &y[100], x.size() - 100, raw_buf + 1, raw_ir + 1);
            for (size_t i = 0; i < x.size(); ++i)
                ASSERT_NEAR(ref[i], y[i], TOLERANCE * peak) << "sample " << i;
            EXPECT_FLOAT_EQ(y.back(), raw_buf[1]);
            EXPECT_EQ(x.back(), raw_buf[2]);
        }
    }

    // The lambda supplies the last part of each test name, such as FirstTwoSamplesOfAnImpulse/sse.
    // GoogleTest accepts only letters, digits and underscores there.
    INSTANTIATE_TEST_SUITE_P(Families, BiquadSingle, ::testing::ValuesIn(FAMILIES),
        [](const ::testing::TestParamInfo<family_t> &info) { return std::string(info.param.name); });
}
