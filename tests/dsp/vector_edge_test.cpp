// The operations' stated results on hand-picked inputs, for every family
// that this processor runs.

#include <dsp/dsp.h>

#include <support/dsp_table.h>

#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>

using namespace dsp_test;

namespace
{
    // Comparing words instead of floats tells -0.0f (0x80000000) from 0.0f (0), which == treats as
    // equal, and lets a NaN be compared at all, since a NaN never equals itself.
    uint32_t bits(float f)
    {
        uint32_t w;
        memcpy(&w, &f, sizeof(w));
        return w;
    }

    // Builds values that no plain literal spells, such as a NaN with a chosen sign and payload.
    // The copy is done with memcpy because reading a float through an integer pointer would break
    // the aliasing rules.
    float from_bits(uint32_t w)
    {
        float f;
        memcpy(&f, &w, sizeof(f));
        return f;
    }

    // Turns a whole array into words so that one EXPECT_EQ compares it bit for bit. n counts
    // floats, and v must hold at least that many.
    std::vector<uint32_t> bits(const float *v, size_t n)
    {
        std::vector<uint32_t> out(n);
        memcpy(out.data(), v, n * sizeof(float));
        return out;
    }

    // Every test body runs once per level, between the creation and the deletion of a ScopedTable
    // for that level. A new test only has to call the dsp functions, but it must be a TEST_P on
    // this fixture to be repeated for the families.
    class VectorEdges: public ::testing::TestWithParam<level_t>
    {
        protected:
            void SetUp() override
            {
                std::string why;
                // GTEST_SKIP returns from SetUp at once, so no table is created for a level this
                // host cannot run, and googletest leaves out the test body.
                if (!host_runs(GetParam(), &why))
                    GTEST_SKIP() << why;
                table_ = new ScopedTable(GetParam());
            }
            void TearDown() override
            {
                // Also runs after a skip; table_ is then still null, and deleting null does
                // nothing.
                delete table_;
            }

        private:
            ScopedTable *table_ = nullptr;
    };
}

TEST_P(VectorEdges, SaturationReplacesNonFiniteValues)
{
    const float in[] = { from_bits(0x7FC00000), from_bits(0xFFC00001), INFINITY, -INFINITY, -0.0f, 1e-40f, 3.0f };
    // Slot by slot: both NaNs, whatever their sign, become +0; the infinities become the two
    // finite words checked below; -0, the denormal 1e-40f and 3.0f keep their bits. Saturation
    // therefore must not flush denormals or drop the sign of zero.
    const std::vector<uint32_t> expected = { 0, 0, 0x501502F9, 0x2EDBE6FF, 0x80000000, bits(1e-40f), bits(3.0f) };
    // Ties the hexadecimal words in the expected list to readable float literals.
    EXPECT_EQ(bits(1e10f), 0x501502F9u);
    EXPECT_EQ(bits(1e-10f), 0x2EDBE6FFu);

    float out[7];
    dsp::copy_saturated(out, in, 7);
    EXPECT_EQ(bits(out, 7), expected);
    // A float comparison would prove nothing here, because a NaN differs from every value; the
    // word shows that the NaN itself is still there.
    EXPECT_NE(bits(in[0]), 0u) << "the source stays";

    // Loads the raw inputs again, since out already holds saturated values and the in-place form
    // would have nothing left to replace.
    memcpy(out, in, sizeof(in));
    dsp::saturate(out, 7);
    EXPECT_EQ(bits(out, 7), expected);
}

TEST_P(VectorEdges, AvoidDenormalsZeroesOnlyDenormals)
{
    // The expected words for -1e-40f and -0.0f are 0, not 0x80000000, so the sign goes as well.
    // 1e-30f is small but still above FLT_MIN (about 1.2e-38) and has to pass unchanged.
    const float in[] = { 1e-40f, -1e-40f, -0.0f, 1e-30f, -2.0f };
    float out[5];
    dsp::avoid_denormals(out, in, 5);
    EXPECT_EQ(bits(out, 5), (std::vector<uint32_t>{ 0, 0, 0, bits(1e-30f), bits(-2.0f) }));
}

TEST_P(VectorEdges, EmptyArrays)
{
    // The one element is 5 rather than 0, so a routine that reads it despite the count of 0 gives
    // itself away, for example with 5 from h_sum or 25 from h_sqr_sum.
    const float src[1] = { 5.0f };
    EXPECT_EQ(dsp::min(src, 0), 0.0f);
    EXPECT_EQ(dsp::max(src, 0), 0.0f);
    EXPECT_EQ(dsp::abs_min(src, 0), 0.0f);
    EXPECT_EQ(dsp::abs_max(src, 0), 0.0f);
    EXPECT_EQ(dsp::h_sum(src, 0), 0.0f);
    EXPECT_EQ(dsp::h_sqr_sum(src, 0), 0.0f);
    EXPECT_EQ(dsp::h_abs_sum(src, 0), 0.0f);
    EXPECT_EQ(dsp::scalar_mul(src, src, 0), 0.0f);
    EXPECT_EQ(dsp::convolve_single(src, src, 0), 0.0f);
    EXPECT_EQ(dsp::min_index(src, 0), 0u);
    EXPECT_EQ(dsp::abs_max_index(src, 0), 0u);

    // With no elements, minmax has to leave both outputs alone. The preset 7 and 8 differ from
    // each other, from 0 and from the source value, so any write shows.
    float lo = 7.0f, hi = 8.0f;
    dsp::minmax(src, 0, &lo, &hi);
    EXPECT_EQ(lo, 7.0f);
    EXPECT_EQ(hi, 8.0f);
}

TEST_P(VectorEdges, NormalizeCopiesSilence)
{
    // The peak is 0 here, and dividing by it would give NaN. The input must come through bit for
    // bit, signs of zero included, and the 9s in dst prove that it was written.
    const float zeros[5] = { 0.0f, -0.0f, 0.0f, 0.0f, -0.0f };
    float dst[5] = { 9, 9, 9, 9, 9 };
    dsp::normalize(dst, zeros, 5);
    EXPECT_EQ(bits(dst, 5), bits(zeros, 5));

    // The largest magnitude is 2, from a negative element, so each value is halved and -2 becomes
    // -1. Halving is exact in binary, which allows plain equality.
    const float peak[3] = { 0.5f, -2.0f, 1.0f };
    dsp::normalize(dst, peak, 3);
    EXPECT_EQ(std::vector<float>(dst, dst + 3), (std::vector<float>{ 0.25f, -1.0f, 0.5f }));
}

// Ties go to the lowest index: the 1 at index 1 wins over the one at 2, and -5 at index 0 wins
// over 5 because their magnitudes are equal. A vector form that keeps one candidate per lane has
// to honour this when it merges the lanes.
TEST_P(VectorEdges, IndexOfTheFirstExtreme)
{
    const float a[] = { 3.0f, 1.0f, 1.0f };
    EXPECT_EQ(dsp::min_index(a, 3), 1u);
    const float b[] = { -5.0f, 5.0f };
    EXPECT_EQ(dsp::abs_max_index(b, 2), 0u);
    const float c[] = { 2.0f, 7.0f, -7.0f, 7.0f };
    EXPECT_EQ(dsp::max_index(c, 4), 1u);
    EXPECT_EQ(dsp::abs_min_index(c, 4), 0u);
}

TEST_P(VectorEdges, ReverseKeepsTheMiddle)
{
    float one[1] = { 4.0f };
    dsp::reverse(one, 1);
    EXPECT_EQ(one[0], 4.0f);

    // With an odd count the element at index 2 has no partner and must stay in place while the
    // pairs around it are exchanged.
    float five[5] = { 1, 2, 3, 4, 5 };
    dsp::reverse(five, 5);
    EXPECT_EQ(std::vector<float>(five, five + 5), (std::vector<float>{ 5, 4, 3, 2, 1 }));
}

TEST_P(VectorEdges, ConvolveWithShortKernels)
{
    const float src[6] = { 1, -2, 3, -4, 5, -6 };
    float dst[6] = { 9, 9, 9, 9, 9, 9 };
    // A kernel of length 0 still has to write the output: the 9s must turn into zeros. src also
    // stands in for the kernel, but none of it is used.
    dsp::convolve(dst, src, src, 0, 6);
    EXPECT_EQ(std::vector<float>(dst, dst + 6), std::vector<float>(6, 0.0f));

    const float k[1] = { 0.5f };
    dsp::convolve(dst, src, k, 1, 6);
    EXPECT_EQ(std::vector<float>(dst, dst + 6), (std::vector<float>{ 0.5f, -1, 1.5f, -2, 2.5f, -3 }));

    // The kernel is applied as stored: dst[i] = src[i]·c0 + src[i+1]·c1.
    const float pair[2] = { 1.0f, 10.0f };
    // Only five outputs are asked for, because a kernel of two reads one element ahead: dst[4] =
    // 5·1 + (-6)·10 = -55 already uses the last element, src[5].
    dsp::convolve(dst, src, pair, 2, 5);
    EXPECT_EQ(std::vector<float>(dst, dst + 5), (std::vector<float>{ -19, 28, -37, 46, -55 }));
}

TEST_P(VectorEdges, MidSideRoundTripInPlace)
{
    float l[9], r[9];
    for (size_t i = 0; i < 9; ++i)
    {
        // All values are multiples of 0.25, so sums, differences and halves are exact and the
        // round trip can be compared with ==. At index 3, left 0.25 and right 0.75 give mid 0.5
        // and side -0.25.
        l[i] = float(i) * 0.75f - 2.0f;
        r[i] = 1.5f - float(i) * 0.25f;
    }
    const std::vector<float> left(l, l + 9), right(r, r + 9);
    // The outputs are the inputs, so both channels must be read before either is written. The
    // copies made above keep the original values for the comparison.
    dsp::lr_to_ms(l, r, l, r, 9);
    EXPECT_EQ(l[3], (left[3] + right[3]) * 0.5f);
    EXPECT_EQ(r[3], (left[3] - right[3]) * 0.5f);
    dsp::ms_to_lr(l, r, l, r, 9);
    EXPECT_EQ(std::vector<float>(l, l + 9), left);
    EXPECT_EQ(std::vector<float>(r, r + 9), right);
}

TEST_P(VectorEdges, PixelSwapExchangesBytesZeroAndTwo)
{
    const uint32_t src[1] = { 0x11223344 };
    uint32_t dst[1] = { 0 };
    // Bytes are counted from the low end of the word: byte 0 (0x44) and byte 2 (0x22) change
    // places, while 0x33 and 0x11 stay.
    dsp::rgba32_to_bgra32(dst, src, 1);
    EXPECT_EQ(dst[0], 0x11443322u);
}

TEST_P(VectorEdges, AxisLogFloorsSilence)
{
    const float zero = 3.0f;
    const float v[4] = { 0.0f, -1e-9f, -2.0f, 2.0f };
    float x[4] = { 0, 0, 0, 0 }, y[4] = { 1, 1, 1, 1 };
    // Results are added to what x and y hold, which is why y starts at 1 and is expected at 1 -
    // floor. 2 and -1 are the factors of the logarithm for x and y.
    dsp::axis_apply_log(x, y, v, zero, 2.0f, -1.0f, 4);

    // Magnitudes below 1e-8 count as 1e-8, so 0 and -1e-9f give the same finite result, about
    // 2·(-17.32) in x. The sign is dropped too: -2 and 2 both give 2·log(2·3).
    const float floor = logf(1e-8f * zero);
    EXPECT_NEAR(x[0], 2.0f * floor, 1e-4f);
    EXPECT_NEAR(y[0], 1.0f - floor, 1e-4f);
    EXPECT_EQ(x[1], x[0]);
    EXPECT_EQ(x[2], x[3]);
    EXPECT_NEAR(x[3], 2.0f * logf(6.0f), 1e-5f);
}

// Four-element vectors at every float alignment: a caller's misaligned
// vector must not fault in any family.
TEST_P(VectorEdges, FourElementVectorsAtAnyAlignment)
{
    // The base is aligned to 16 bytes, so offsets 0 to 3 reach every float position within a
    // 16-byte block. The last element used is 3 + 4 + 3 = 10, inside the 12.
    alignas(16) float store[12];
    for (size_t offset = 0; offset < 4; ++offset)
    {
        float *v = &store[offset], *w = &store[offset + 4];
        for (size_t i = 0; i < 4; ++i)
        {
            v[i] = float(i + 1);            // 1 2 3 4
            w[i] = float(i) * 0.5f - 1.0f;  // -1 -0.5 0 0.5
        }
        EXPECT_EQ(dsp::vec4_scalar_mul(v, w), 0.0f) << offset;     // -1 - 1 + 0 + 2

        // Push returns the element that falls out at the front, and unshift the one that falls out
        // at the back, here the 9 just pushed. w starts right behind v, so a store past the fourth
        // element would change w[0].
        EXPECT_EQ(dsp::vec4_push(v, 9.0f), 1.0f) << offset;
        EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{ 2, 3, 4, 9 })) << offset;
        EXPECT_EQ(dsp::vec4_unshift(v, 7.0f), 9.0f) << offset;
        EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{ 7, 2, 3, 4 })) << offset;
        EXPECT_EQ(w[0], -1.0f) << "neighbours stay";
        dsp::vec4_zero(v);
        EXPECT_EQ(std::vector<float>(v, v + 4), std::vector<float>(4, 0.0f)) << offset;
        EXPECT_EQ(w[0], -1.0f) << "neighbours stay";
    }
}

// Overlapping ranges give the result of copying through a temporary.
TEST_P(VectorEdges, MoveWithinOneArray)
{
    // The sign decides from which end an overlapping copy must run. Distances below, at and above
    // four floats cover overlap within one vector and between vectors, and 37 leaves the shorter
    // counts without overlap.
    const ptrdiff_t shifts[] = { -37, -16, -5, -4, -3, -1, 1, 2, 3, 4, 5, 16, 37 };
    const size_t counts[] = { 1, 3, 4, 7, 31, 32, 33, 100, 257 };
    // Large enough for the extremes: the lowest index touched is 50 - 37 = 13, the highest 53 + 37
    // + 256 = 346.
    std::vector<float> base(400);
    for (size_t offset = 0; offset < 4; ++offset)
        for (ptrdiff_t shift : shifts)
            for (size_t n : counts)
            {
                for (size_t i = 0; i < base.size(); ++i)
                    base[i] = float(i);
                float *src = &base[50 + offset];
                float *dst = src + shift;
                // Built before the move, reading from the untouched base, so overlap cannot affect
                // it. Comparing the whole array afterwards also catches writes outside the target
                // range.
                std::vector<float> expected(base);
                for (size_t i = 0; i < n; ++i)
                    expected[size_t(dst - base.data()) + i] = src[i];
                dsp::move(dst, src, n);
                ASSERT_EQ(base, expected) << "offset " << offset << " shift " << shift << " count " << n;
            }
}

TEST_P(VectorEdges, ElementwiseArithmeticOnExactValues)
{
    const float a[5] = { -2.0f, -0.0f, 0.5f, 3.0f, -1.5f };
    const float b[5] = { 1.0f, 4.0f, -0.25f, 2.0f, 8.0f };
    const auto with = [](const float *v) { return std::vector<float>(v, v + 5); };
    float d[5];

    const float magnitudes[5] = { 2.0f, 0.0f, 0.5f, 3.0f, 1.5f };
    dsp::abs(d, a, 5);
    EXPECT_EQ(bits(d, 5), bits(magnitudes, 5)) << "-0 loses its sign too";

    dsp::abs_normalized(d, a, 5);
    // The peak magnitude is 3. Thirds are not exact in binary, so these are compared with
    // EXPECT_FLOAT_EQ, which allows a few units in the last place.
    const float expect[5] = { 2.0f / 3.0f, 0.0f, 0.5f / 3.0f, 1.0f, 0.5f };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(d[i], expect[i]) << i;
    const float silence[3] = { 0.0f, -0.0f, 0.0f };
    dsp::abs_normalized(d, silence, 3);
    EXPECT_EQ(bits(d, 3), std::vector<uint32_t>(3, 0u)) << "silence stays silent";

    memcpy(d, a, sizeof(d));
    dsp::add(d, b, 5);
    EXPECT_EQ(with(d), (std::vector<float>{ -1.0f, 4.0f, 0.25f, 5.0f, 6.5f }));

    memcpy(d, a, sizeof(d));
    dsp::sub(d, b, 5);
    EXPECT_EQ(with(d), (std::vector<float>{ -3.0f, -4.0f, 0.75f, 1.0f, -9.5f }));

    memcpy(d, a, sizeof(d));
    // Computes d = d·0.5 + b·2: the first factor scales the old content, the second the added
    // array. First element: -2·0.5 + 1·2 = 1.
    dsp::accumulate(d, b, 0.5f, 2.0f, 5);
    EXPECT_EQ(with(d), (std::vector<float>{ 1.0f, 8.0f, -0.25f, 5.5f, 15.25f }));

    EXPECT_EQ(dsp::scalar_mul(a, b, 5), -8.125f);
}

// The level's name becomes part of the test name, so names have to be unique and made of
// characters googletest accepts.
INSTANTIATE_TEST_SUITE_P(Families, VectorEdges,
    ::testing::Values(LEVEL_NATIVE, LEVEL_X86, LEVEL_X86_CMOV, LEVEL_SSE),
    [](const ::testing::TestParamInfo<level_t> &info) { return std::string(level_name(info.param)); });
