// Forward and inverse transforms of every family against a naive DFT in
// double precision, and their in-place and alignment modes.

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <algorithm>
#include <complex>
#include <random>
#include <vector>

#include <dsp/dsp.h>
#include <dsp/native/fft.h>
#include <dsp/sse/fft.h>
#include <support/uniform_noise.h>

namespace
{
    // The rank is the base-two logarithm of the number of points, so rank 3 transforms 8 complex
    // values. Real and imaginary parts lie in separate arrays of that many floats, and the tests
    // below also pass a destination that is its own source.
    typedef void (*fft_fn_t)(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank);

    struct family_t
    {
        const char *name;
        fft_fn_t    direct;
        fft_fn_t    reverse;
        // SetUp asks this before a test body runs, because calling a transform on a processor
        // without its instructions would end the whole test program.
        bool        (*available)();
        // Worst error of a transform of rank r, relative to the RMS of its
        // exact result, stays below (r + 1) times this. The SSE twiddles are
        // polynomials accurate to about 2.5e-5.
        double      tolerance;
    };

    // GoogleTest finds this overload through the namespace of family_t and prints the name in
    // failure messages; without it the parameter would appear as a dump of raw bytes.
    void PrintTo(const family_t &f, std::ostream *os)
    {
        *os << f.name;
    }

    bool always() { return true; }
    bool has_sse2() { return __builtin_cpu_supports("sse2"); }

    // The portable family has to stay first, since AgreesWithPortableAtLargeRanks reads its
    // tolerance as FAMILIES[0]. The names become part of the test names, so they must be unique
    // and hold only letters, digits and underscores.
    const family_t FAMILIES[] =
    {
        { "native", native::direct_fft, native::reverse_fft, always, 2e-7 },
        { "sse", sse::direct_fft, sse::reverse_fft, has_sse2, 1.2e-5 },
    };

    typedef std::vector<std::complex<double>> spectrum_t;

    // Sums the definition directly, with sign -1 for the direct transform and +1 for the inverse.
    // The cost grows with the square of the length: 2048 points already take about 4.2 million
    // terms, which is why the larger ranks are tested by other means.
    spectrum_t dft(const std::vector<float> &re, const std::vector<float> &im, int sign)
    {
        const size_t n = re.size();
        spectrum_t out(n);
        for (size_t k = 0; k < n; ++k)
        {
            std::complex<double> sum = 0.0;
            for (size_t t = 0; t < n; ++t)
            {
                // Reducing k * t modulo n keeps the angle within one turn, where cos and sin lose
                // no precision to a large argument. For n = 8, k = 3 and t = 5 the product 15
                // becomes 7, which is the same point of the circle.
                const double a = sign * 2.0 * M_PI * double((k * t) % n) / double(n);
                sum += std::complex<double>(re[t], im[t]) * std::complex<double>(cos(a), sin(a));
            }
            // Only the inverse divides by n, which makes a direct transform followed by a reverse
            // one return the input without further scaling.
            out[k] = (sign > 0) ? sum / double(n) : sum;
        }
        return out;
    }

    // Takes the largest error of a single bin over the RMS of the whole reference, so that bins
    // near zero don't inflate the ratio. For a reference of 3+4i and 0 the power is 25 and the RMS
    // is sqrt(12.5), about 3.54; an error of 0.1 then counts as 0.028.
    double relative_error(const std::vector<float> &re, const std::vector<float> &im, const spectrum_t &ref)
    {
        double err = 0.0, power = 0.0;
        for (size_t i = 0; i < ref.size(); ++i)
        {
            err = std::max(err, std::abs(std::complex<double>(re[i], im[i]) - ref[i]));
            power += std::norm(ref[i]);
        }
        // The floor avoids a division by zero for an all-zero reference, where an exact result
        // still gives 0 and a wrong one a huge ratio.
        return err / std::max(1e-30, sqrt(power / double(ref.size())));
    }

    class Fft: public ::testing::TestWithParam<family_t>
    {
        protected:
            void SetUp() override
            {
                dsp::init();
                if (!GetParam().available())
                    GTEST_SKIP() << "processor lacks the instruction set of " << GetParam().name;
            }
    };

    TEST_P(Fft, DirectAndReverseMatchNaiveDft)
    {
        const family_t &f = GetParam();
        std::mt19937 rng(7);
        for (size_t rank = 0; rank <= 11; ++rank)
        {
            const size_t n = size_t(1) << rank;
            std::vector<float> re = uniform_noise(rng, n), im = uniform_noise(rng, n), out_re(n), out_im(n);

            f.direct(out_re.data(), out_im.data(), re.data(), im.data(), rank);
            // The bound grows with the number of stages: at rank 11 it is 12 * 2e-7 = 2.4e-6 for
            // the portable family and 1.44e-4 for SSE.
            EXPECT_LE(relative_error(out_re, out_im, dft(re, im, -1)), f.tolerance * (rank + 1)) << "direct, rank " << rank;

            f.reverse(out_re.data(), out_im.data(), re.data(), im.data(), rank);
            EXPECT_LE(relative_error(out_re, out_im, dft(re, im, +1)), f.tolerance * (rank + 1)) << "reverse, rank " << rank;
        }
    }

    TEST_P(Fft, ImpulseAndConstant)
    {
        const family_t &f = GetParam();
        const size_t rank = 6, n = size_t(1) << rank;
        std::vector<float> re(n, 0.0f), im(n, 0.0f), out_re(n), out_im(n);
        // An impulse at index 0 meets only the factor exp(0) = 1, so each bin is exactly 1 and the
        // comparisons below need no tolerance.
        re[0] = 1.0f;
        f.direct(out_re.data(), out_im.data(), re.data(), im.data(), rank);
        for (size_t i = 0; i < n; ++i)
        {
            EXPECT_EQ(1.0f, out_re[i]) << i;
            EXPECT_EQ(0.0f, out_im[i]) << i;
        }
        // The flat spectrum now serves as input and the old input arrays as output. Its 64 ones
        // add up in bin 0 and cancel in the other bins.
        f.direct(re.data(), im.data(), out_re.data(), out_im.data(), rank);
        EXPECT_NEAR(float(n), re[0], 1e-4);
        for (size_t i = 1; i < n; ++i)
            EXPECT_NEAR(0.0f, std::abs(std::complex<float>(re[i], im[i])), f.tolerance * n) << i;
    }

    TEST_P(Fft, RoundTripRestoresTheInput)
    {
        const family_t &f = GetParam();
        std::mt19937 rng(11);
        for (size_t rank : { size_t(2), size_t(3), size_t(9), size_t(13), size_t(16) })
        {
            const size_t n = size_t(1) << rank;
            std::vector<float> re = uniform_noise(rng, n), im = uniform_noise(rng, n), sr(n), si(n);
            f.direct(sr.data(), si.data(), re.data(), im.data(), rank);
            // The spectrum is overwritten in place, so this also runs the inverse with shared
            // arrays at ranks up to 16.
            f.reverse(sr.data(), si.data(), sr.data(), si.data(), rank);
            double err = 0.0;
            for (size_t i = 0; i < n; ++i)
                err = std::max(err, double(std::abs(std::complex<float>(sr[i] - re[i], si[i] - im[i]))));
            // Two transforms contribute, hence twice the tolerance. The error is absolute here,
            // not relative to an RMS.
            EXPECT_LE(err, 2.0 * f.tolerance * (rank + 1)) << "rank " << rank;
        }
    }

    // Sharing either array with the source, or both, and any alignment of
    // the arrays give exactly the values of separate aligned arrays.
    TEST_P(Fft, InPlaceAndMisalignedArraysGiveTheSameValues)
    {
        const family_t &f = GetParam();
        std::mt19937 rng(3);
        for (size_t rank : { size_t(1), size_t(2), size_t(3), size_t(4), size_t(8), size_t(10) })
        {
            const size_t n = size_t(1) << rank;
            std::vector<float> re = uniform_noise(rng, n), im = uniform_noise(rng, n);
            for (fft_fn_t fn : { f.direct, f.reverse })
            {
                std::vector<float> er(n), ei(n);
                fn(er.data(), ei.data(), re.data(), im.data(), rank);

                // Mode 0 shares both arrays with the source, mode 1 only the real one and mode 2
                // only the imaginary one.
                for (int mode = 0; mode < 3; ++mode)
                {
                    std::vector<float> r = re, i = im, dr(n), di(n);
                    float *out_re = (mode != 2) ? r.data() : dr.data();
                    float *out_im = (mode != 1) ? i.data() : di.data();
                    fn(out_re, out_im, r.data(), i.data(), rank);
                    ASSERT_EQ(0, memcmp(er.data(), out_re, n * sizeof(float))) << "rank " << rank << ", mode " << mode;
                    ASSERT_EQ(0, memcmp(ei.data(), out_im, n * sizeof(float))) << "rank " << rank << ", mode " << mode;
                }

                // Four consecutive float offsets reach each position within a 16-byte vector,
                // whatever address the allocation starts at. The 4 spare elements leave room for
                // the largest shift, 3.
                for (size_t off_re = 0; off_re < 4; ++off_re)
                    for (size_t off_im = 0; off_im < 4; ++off_im)
                    {
                        std::vector<float> br(n + 4), bi(n + 4);
                        std::copy(re.begin(), re.end(), br.begin() + off_re);
                        std::copy(im.begin(), im.end(), bi.begin() + off_im);
                        fn(&br[off_re], &bi[off_im], &br[off_re], &bi[off_im], rank);
                        ASSERT_EQ(0, memcmp(er.data(), &br[off_re], n * sizeof(float))) << off_re << "/" << off_im;
                        ASSERT_EQ(0, memcmp(ei.data(), &bi[off_im], n * sizeof(float))) << off_re << "/" << off_im;

                        std::vector<float> cr(n + 4), ci(n + 4);
                        fn(&cr[off_re], &ci[off_im], re.data(), im.data(), rank);
                        ASSERT_EQ(0, memcmp(er.data(), &cr[off_re], n * sizeof(float))) << off_re << "/" << off_im;
                        ASSERT_EQ(0, memcmp(ei.data(), &ci[off_im], n * sizeof(float))) << off_re << "/" << off_im;
                    }
            }
        }
    }

    // Rank 1 from the formula: X0 = x0 + x1, X1 = x0 - x1 (halved inverse).
    TEST_P(Fft, RankZeroAndOne)
    {
        const family_t &f = GetParam();
        float re[2] = { 3.0f, -1.5f }, im[2] = { 0.25f, 2.0f }, dr[2], di[2];
        f.direct(dr, di, re, im, 1);
        EXPECT_EQ(1.5f, dr[0]);
        EXPECT_EQ(2.25f, di[0]);
        EXPECT_EQ(4.5f, dr[1]);
        EXPECT_EQ(-1.75f, di[1]);
        // The inverse gets the original input, not the spectrum, so it yields the same sum and
        // difference halved: (3 - 1.5) / 2 = 0.75 and (3 + 1.5) / 2 = 2.25.
        f.reverse(re, im, re, im, 1);
        EXPECT_EQ(0.75f, re[0]);
        EXPECT_EQ(1.125f, im[0]);
        EXPECT_EQ(2.25f, re[1]);
        EXPECT_EQ(-0.875f, im[1]);
        // A single point is its own transform, so the values that the inverse just left in element
        // 0 must come through unchanged.
        f.direct(dr, di, re, im, 0);
        EXPECT_EQ(0.75f, dr[0]);
        EXPECT_EQ(1.125f, di[0]);
    }

    // The portable family is the reference for the others: their spectra
    // stay within the twiddle accuracy of the portable ones.
    TEST_P(Fft, AgreesWithPortableAtLargeRanks)
    {
        const family_t &f = GetParam();
        std::mt19937 rng(21);
        for (size_t rank : { size_t(12), size_t(14), size_t(16) })
        {
            const size_t n = size_t(1) << rank;
            std::vector<float> re = uniform_noise(rng, n), im = uniform_noise(rng, n), pr(n), pi(n), fr(n), fi(n);
            native::direct_fft(pr.data(), pi.data(), re.data(), im.data(), rank);
            f.direct(fr.data(), fi.data(), re.data(), im.data(), rank);
            spectrum_t ref(n);
            for (size_t i = 0; i < n; ++i)
                ref[i] = std::complex<double>(pr[i], pi[i]);
            // Both sides may deviate from the exact spectrum, so their tolerances add up.
            EXPECT_LE(relative_error(fr, fi, ref), (f.tolerance + FAMILIES[0].tolerance) * (rank + 1)) << "rank " << rank;
        }
    }

    INSTANTIATE_TEST_SUITE_P(Families, Fft, ::testing::ValuesIn(FAMILIES),
        [](const ::testing::TestParamInfo<family_t> &info) { return std::string(info.param.name); });
}
