// The members that store magnitudes or products and return the largest
// magnitude, and the one-pass pair of magnitude extremes, against naive
// references built from the same family's separate members: the meters
// read these instead of scanning, so they must give the very same values,
// NaN and infinities included.

#include <dsp/dsp.h>

#include <support/dsp_table.h>

#include <gtest/gtest.h>

#include <math.h>
#include <random>
#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>

using namespace dsp_test;

namespace
{
    float from_bits(uint32_t w)
    {
        float f;
        memcpy(&f, &w, sizeof(f));
        return f;
    }

    uint32_t bits_of(float f)
    {
        uint32_t w;
        memcpy(&w, &f, sizeof(w));
        return w;
    }

    // Mostly ordinary samples; with specials, now and then a NaN, an
    // infinity, a zero of either sign or a value near the float's limit.
    std::vector<float> samples(size_t n, bool specials, std::mt19937 &rng)
    {
        std::vector<float> v(n + 4);
        std::uniform_real_distribution<float> level(-2.0f, 2.0f);
        for (float &x : v)
        {
            x = level(rng);
            if (!specials)
                continue;
            switch (rng() % 24)
            {
                case 0: x = from_bits(0x7FC00000 | (rng() & 0x803FFFFF)); break; // NaN
                case 1: x = from_bits((rng() & 0x80000000) | 0x7F800000); break; // infinity
                case 2: x = from_bits(rng() & 0x80000000); break;                // zero
                case 3: x = from_bits((rng() & 0x80000000) | 0x7F7FFFF0); break; // overflows when doubled
                default: break;
            }
        }
        return v;
    }

    // Bit for bit, except that any NaN matches any NaN: which operand's
    // payload a product of two NaNs carries is the compiler's choice.
    bool same_samples(const float *a, const float *b, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            if ((bits_of(a[i]) != bits_of(b[i])) && !(isnan(a[i]) && isnan(b[i])))
                return false;
        return true;
    }

    // The largest magnitude by the definition: NaN when there is one.
    float naive_peak(const float *v, size_t n)
    {
        float m = 0.0f;
        for (size_t i = 0; i < n; ++i)
        {
            const float a = fabsf(v[i]);
            if (isnan(a))
                return NAN;
            m = (a > m) ? a : m;
        }
        return m;
    }

    const size_t lengths[] = { 0, 1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 23, 24, 25, 31, 32, 48, 63, 64, 100, 257 };

    class PeakMembers: public ::testing::TestWithParam<level_t>
    {
        protected:
            void SetUp() override
            {
                std::string why;
                if (!host_runs(GetParam(), &why))
                    GTEST_SKIP() << why;
            }
    };
}

TEST_P(PeakMembers, ResultsMatchTheSeparatePassesAndTheirPeak)
{
    ScopedTable table(GetParam());
    std::mt19937 rng(17 + GetParam());
    for (const bool specials : { false, true })
        for (size_t n : lengths)
            for (size_t offset = 0; offset < 4; ++offset)
            {
                const std::vector<float> a = samples(n, specials, rng), b = samples(n, specials, rng);
                const float k = specials ? 2.0f : 0.75f;
                std::vector<float> ref(n + 4), got(n + 4, 99.0f);
                const std::string where = std::to_string(n) + " at +" + std::to_string(offset) + (specials ? " with specials" : "");

                dsp::scale(ref.data() + offset, a.data() + offset, k, n);
                float peak = dsp::scale_abs_max(got.data() + offset, a.data() + offset, k, n);
                EXPECT_TRUE(same_samples(ref.data() + offset, got.data() + offset, n)) << "scale " << where;
                EXPECT_EQ(bits_of(naive_peak(ref.data() + offset, n)), bits_of(peak)) << "scale " << where;

                dsp::multiply(ref.data() + offset, a.data() + offset, b.data(), n);
                peak = dsp::multiply_abs_max(got.data() + offset, a.data() + offset, b.data(), n);
                EXPECT_TRUE(same_samples(ref.data() + offset, got.data() + offset, n)) << "multiply " << where;
                EXPECT_EQ(bits_of(naive_peak(ref.data() + offset, n)), bits_of(peak)) << "multiply " << where;

                // Both channels of a pair times one gain; the destinations
                // and the sources need not share the gain's alignment.
                const std::vector<float> g = samples(n, specials, rng);
                std::vector<float> ref2(n + 4), got2(n + 5, 99.0f);
                float peak2 = 0.0f;
                dsp::multiply(ref.data() + offset, a.data() + offset, g.data(), n);
                dsp::multiply(ref2.data(), b.data(), g.data(), n);
                pair_extrema_t levels;
                dsp::multiply_pair_extrema(got.data() + offset, got2.data() + 1, a.data() + offset, b.data(), g.data(),
                                          a.data(), n, &levels);
                EXPECT_TRUE(same_samples(ref.data() + offset, got.data() + offset, n)) << "pair " << where;
                EXPECT_TRUE(same_samples(ref2.data(), got2.data() + 1, n)) << "pair " << where;
                EXPECT_EQ(bits_of(naive_peak(ref.data() + offset, n)), bits_of(levels.peak1)) << "pair " << where;
                EXPECT_EQ(bits_of(naive_peak(ref2.data(), n)), bits_of(levels.peak2)) << "pair " << where;

                dsp::scale(ref.data() + offset, a.data() + offset, k, n);
                dsp::scale(ref2.data(), b.data(), k, n);
                dsp::scale_pair_abs_max(got.data() + offset, got2.data() + 1, a.data() + offset, b.data(), k, n, &peak, &peak2);
                EXPECT_TRUE(same_samples(ref.data() + offset, got.data() + offset, n)) << "scaled pair " << where;
                EXPECT_TRUE(same_samples(ref2.data(), got2.data() + 1, n)) << "scaled pair " << where;
                EXPECT_EQ(bits_of(naive_peak(ref.data() + offset, n)), bits_of(peak)) << "scaled pair " << where;
                EXPECT_EQ(bits_of(naive_peak(ref2.data(), n)), bits_of(peak2)) << "scaled pair " << where;

                dsp::abs(ref.data() + offset, a.data() + offset, n);
                peak = dsp::abs_and_max(got.data() + offset, a.data() + offset, n);
                EXPECT_EQ(0, memcmp(ref.data() + offset, got.data() + offset, n * sizeof(float))) << "abs " << where;
                EXPECT_EQ(bits_of(naive_peak(ref.data() + offset, n)), bits_of(peak)) << "abs " << where;

                dsp::lr_to_mid(ref.data() + offset, a.data() + offset, b.data(), n);
                dsp::abs(ref.data() + offset, ref.data() + offset, n);
                peak = dsp::abs_mid_max(got.data() + offset, a.data() + offset, b.data(), n);
                EXPECT_TRUE(same_samples(ref.data() + offset, got.data() + offset, n)) << "mid " << where;
                EXPECT_EQ(bits_of(naive_peak(ref.data() + offset, n)), bits_of(peak)) << "mid " << where;

                // In place, as the input stage scales its mid and side.
                std::vector<float> inplace(a);
                peak = dsp::scale_abs_max(inplace.data() + offset, inplace.data() + offset, k, n);
                dsp::scale(ref.data() + offset, a.data() + offset, k, n);
                EXPECT_TRUE(same_samples(ref.data() + offset, inplace.data() + offset, n)) << "in place " << where;
                EXPECT_EQ(bits_of(naive_peak(ref.data() + offset, n)), bits_of(peak)) << "in place " << where;
            }
}

TEST_P(PeakMembers, MagnitudeExtremesMatchTheSeparateScans)
{
    // The same family's two scans, whose handling of NaN the history and
    // the meter of the gain factors rely on.
    ScopedTable table(GetParam());
    std::mt19937 rng(29 + GetParam());
    for (const bool specials : { false, true })
        for (size_t n : lengths)
            for (size_t offset = 0; offset < 4; ++offset)
            {
                const std::vector<float> v = samples(n, specials, rng);
                float lo = 99.0f, hi = 99.0f;
                dsp::abs_minmax(v.data() + offset, n, &lo, &hi);
                EXPECT_EQ(bits_of(dsp::abs_min(v.data() + offset, n)), bits_of(lo)) << n << " at +" << offset;
                EXPECT_EQ(bits_of(dsp::abs_max(v.data() + offset, n)), bits_of(hi)) << n << " at +" << offset;
            }
}

TEST_P(PeakMembers, PairLevelsMatchTheScansOfTheFactorsAndTheEnvelope)
{
    // The gain and envelope meters and histories read these instead of
    // their own scans: the extremes must be those scans' own, NaN included,
    // for factors and an envelope of the same alignment, at any alignment.
    ScopedTable table(GetParam());
    std::mt19937 rng(41 + GetParam());
    for (const bool specials : { false, true })
        for (size_t n : lengths)
            for (size_t offset = 0; offset < 4; ++offset)
            {
                const std::vector<float> a = samples(n, specials, rng), b = samples(n, specials, rng);
                const std::vector<float> g = samples(n, specials, rng), e = samples(n, specials, rng);
                std::vector<float> out1(n + 4), out2(n + 4);
                pair_extrema_t levels;
                dsp::multiply_pair_extrema(out1.data(), out2.data() + 3, a.data() + 1, b.data() + 2, g.data() + offset,
                                          e.data() + offset, n, &levels);
                float lo = 99.0f, hi = 99.0f;
                dsp::abs_minmax(g.data() + offset, n, &lo, &hi);
                const std::string where = std::to_string(n) + " at +" + std::to_string(offset) + (specials ? " with specials" : "");
                EXPECT_EQ(bits_of(lo), bits_of(levels.k_min)) << where;
                EXPECT_EQ(bits_of(hi), bits_of(levels.k_max)) << where;
                EXPECT_EQ(bits_of(dsp::abs_max(e.data() + offset, n)), bits_of(levels.env_max)) << where;
            }
}

INSTANTIATE_TEST_SUITE_P(Families, PeakMembers, ::testing::Values(LEVEL_NATIVE, LEVEL_SSE),
    [](const ::testing::TestParamInfo<level_t> &info) { return std::string(level_name(info.param)); });
