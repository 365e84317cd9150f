// Element-wise operations on complex spectra: products, magnitudes and the
// polar conversions.

#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <complex>
#include <random>
#include <vector>

#include <dsp/native/fft.h>
#include <dsp/sse/fft.h>
#include <support/uniform_noise.h>

namespace
{
    bool has_sse2() { return __builtin_cpu_supports("sse2"); }

    // Float products and square roots against double precision.
    const double ULP_TOLERANCE = 4.0 * 1.2e-7;

    // Runs each family over several lengths and start offsets and compares every point with
    // std::complex in double precision. The same inputs serve the product and the magnitude.
    TEST(FftComplex, ProductAndMagnitudeOfEveryFamily)
    {
        // Real and imaginary parts live in separate arrays. The arguments are the destination
        // pair, the two source pairs and the number of points.
        typedef void (*mul_fn_t)(float *, float *, const float *, const float *, const float *, const float *, size_t);
        typedef void (*mod_fn_t)(float *, const float *, const float *, size_t);
        std::vector<std::pair<mul_fn_t, mod_fn_t>> families = { { native::complex_mul, native::complex_mod } };
        if (has_sse2())
            families.push_back({ sse::complex_mul, sse::complex_mod });

        std::mt19937 rng(8);
        // The lengths surround the four floats of an SSE register: nothing, less than one
        // register, exactly one, one with a remainder, and longer runs with and without a
        // remainder.
        for (const auto &fam : families)
            for (size_t count : { size_t(0), size_t(1), size_t(3), size_t(4), size_t(5), size_t(17), size_t(64) })
                for (size_t off = 0; off < 4; ++off)
                {
                    // The four extra elements cover the largest offset, 3, and leave at least one
                    // untouched element behind the output.
                    const std::vector<float> ar = uniform_noise(rng, count + 4, 10.0f), ai = uniform_noise(rng, count + 4, 10.0f);
                    const std::vector<float> br = uniform_noise(rng, count + 4, 10.0f), bi = uniform_noise(rng, count + 4, 10.0f);
                    std::vector<float> dr(count + 4, 99.0f), di(count + 4, 99.0f), m(count + 4, 99.0f);
                    // The destination and the first factor move with off while the second factor
                    // stays at the start of its arrays, so the operands differ in their alignment.
                    fam.first(&dr[off], &di[off], &ar[off], &ai[off], &br[0], &bi[0], count);
                    fam.second(&m[off], &ar[off], &ai[off], count);
                    for (size_t i = 0; i < count; ++i)
                    {
                        const std::complex<double> p = std::complex<double>(ar[off + i], ai[off + i]) *
                                                       std::complex<double>(br[i], bi[i]);
                        // The error is measured against |a||b| instead of the component itself. A
                        // real part such as ac - bd can cancel to almost nothing while the
                        // rounding errors of its two products remain.
                        const double scale = std::abs(std::complex<double>(ar[off + i], ai[off + i])) *
                                             std::abs(std::complex<double>(br[i], bi[i]));
                        ASSERT_NEAR(p.real(), dr[off + i], ULP_TOLERANCE * scale);
                        ASSERT_NEAR(p.imag(), di[off + i], ULP_TOLERANCE * scale);
                        const double mod = std::abs(std::complex<double>(ar[off + i], ai[off + i]));
                        ASSERT_NEAR(mod, m[off + i], ULP_TOLERANCE * mod);
                    }
                    // An element just past the output must still hold its fill value. For a count
                    // of 0 the loop above checks nothing, so this is what shows that no point was
                    // written.
                    EXPECT_EQ(99.0f, dr[off + count]);
                    EXPECT_EQ(99.0f, m[off + count]);
                }
    }

    TEST(FftComplex, InPlaceProduct)
    {
        // Small whole numbers keep all products and sums exact in float, which allows EXPECT_EQ
        // below.
        float re[5] = { 1, 2, 3, 4, 5 }, im[5] = { -1, 0, 1, 2, -3 };
        const float br[5] = { 2, 2, 2, 2, 2 }, bi[5] = { 1, 1, 1, 1, 1 };
        std::vector<void (*)(float *, float *, const float *, const float *, const float *, const float *, size_t)> fns =
            { native::complex_mul };
        if (has_sse2())
            fns.push_back(sse::complex_mul);
        for (auto fn : fns)
        {
            float r[5], i[5];
            std::copy(re, re + 5, r);
            std::copy(im, im + 5, i);
            // The destination is also the first factor, so both parts of a point must be read
            // before either is written. Point 0 is (1 - i)(2 + i) = 3 - i; if the new real part 3
            // were used for the imaginary part, the result would be 1 instead of -1.
            fn(r, i, r, i, br, bi, 5);
            for (size_t k = 0; k < 5; ++k)
            {
                EXPECT_EQ(re[k] * 2 - im[k], r[k]);
                EXPECT_EQ(re[k] + im[k] * 2, i[k]);
            }
        }
    }

    // One point in Cartesian form together with the magnitude and argument expected for it.
    struct polar_case_t
    {
        float re, im, mod, arg;
    };

    TEST(FftComplex, ArgumentLiesInZeroToTwoPi)
    {
        const float s2 = sqrtf(2.0f), pi = float(M_PI);
        // The points cover the four half-axes, the diagonal of each quadrant, two points just
        // below or beside an axis in the fourth quadrant, and the origin. Negative imaginary parts
        // must land above pi: (3, -0.5) gives 2 pi - atan(1/6), about 6.118, and not -0.165.
        const polar_case_t cases[] =
        {
            { 1, 0, 1, 0 },             { -1, 0, 1, pi },
            { 0, 1, 1, pi / 2 },        { 0, -1, 1, 3 * pi / 2 },
            { 1, 1, s2, pi / 4 },       { -1, 1, s2, 3 * pi / 4 },
            { -1, -1, s2, 5 * pi / 4 }, { 1, -1, s2, 7 * pi / 4 },
            { 3, -0.5f, hypotf(3, 0.5f), float(2 * M_PI - atan(0.5 / 3)) },
            { 0.5f, -3, hypotf(3, 0.5f), float(2 * M_PI - atan(6.0)) },
            { 0, 0, 0, 0 },
        };
        for (const polar_case_t &c : cases)
        {
            float mod, arg;
            native::complex_cvt2modarg(&mod, &arg, &c.re, &c.im, 1);
            EXPECT_FLOAT_EQ(c.mod, mod) << c.re << ", " << c.im;
            EXPECT_NEAR(c.arg, arg, 1e-6) << c.re << ", " << c.im;
        }
    }

    // Zero points come back as zero rather than NaN. Near the real axis the
    // argument comes from acos of re over the single-precision magnitude,
    // which limits a round trip to about sqrt(2 * 2^-24) of the magnitude.
    const double POLAR_TOLERANCE = 4e-4;

    TEST(FftComplex, PolarRoundTripInPlace)
    {
        std::mt19937 rng(13);
        std::vector<float> re = uniform_noise(rng, 100, 10.0f), im = uniform_noise(rng, 100, 10.0f);
        // Index 10 is the origin, where a division by the magnitude would give NaN. Index 20 lies
        // on the imaginary axis and index 30 on the real axis.
        re[10] = im[10] = 0.0f;
        re[20] = 0.0f;
        im[30] = 0.0f;
        std::vector<float> a = re, b = im;
        // From here a holds magnitudes and b arguments, until complex_cvt2reim turns them back in
        // the same arrays.
        native::complex_cvt2modarg(a.data(), b.data(), a.data(), b.data(), a.size());
        for (float arg : b)
        {
            ASSERT_GE(arg, 0.0f);
            // An angle just under a full turn can round to float(2 * M_PI) itself, so the strict
            // comparison needs a little slack.
            ASSERT_LT(arg, float(2 * M_PI) + 1e-6f);
        }
        native::complex_cvt2reim(a.data(), b.data(), a.data(), b.data(), a.size());
        for (size_t i = 0; i < re.size(); ++i)
        {
            const float mod = hypotf(re[i], im[i]);
            // The tolerance scales with the magnitude and is therefore zero at the origin, which
            // has to come back exactly.
            ASSERT_NEAR(re[i], a[i], POLAR_TOLERANCE * mod) << i;
            ASSERT_NEAR(im[i], b[i], POLAR_TOLERANCE * mod) << i;
        }
        EXPECT_EQ(0.0f, a[10]);
        EXPECT_EQ(0.0f, b[10]);
    }
}
