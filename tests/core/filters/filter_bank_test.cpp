#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <vector>

#include <core/filters/filter_bank.h>
#include <dsp/dsp.h>

#include "reference.h"

namespace
{
    using urx::FilterBank;
    using reference::noise;

    // Stable sections whose peak gain is 1, so long cascades stay in range.
    std::vector<reference::Biquad> random_sections(size_t count, unsigned seed)
    {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        std::vector<reference::Biquad> out;

        for (size_t i = 0; i < count; ++i)
        {
            // The pole radius stays within 0.2 to 0.8, inside the unit circle, so the section is
            // stable and decays quickly. Radius and angle describe a conjugate pair: rp = 0.5 and
            // tp = pi/2 give d1 = 0 and d2 = 0.25.
            double rp = 0.2 + 0.6 * u(rng), tp = M_PI * u(rng);
            double rz = u(rng), tz = M_PI * u(rng);
            reference::Biquad s = { 1.0, -2.0 * rz * cos(tz), rz * rz, -2.0 * rp * cos(tp), rp * rp };

            double peak = 0.0;
            for (int k = 0; k <= 256; ++k)
            {
                // This z is the one-sample delay e^(-jw), so the polynomials use rising powers.
                // The 257 points run from zero frequency to Nyquist.
                std::complex<double> z = std::polar(1.0, -M_PI * k / 256.0);
                std::complex<double> h = (s.a0 + s.a1 * z + s.a2 * z * z) / (1.0 + s.d1 * z + s.d2 * z * z);
                peak = std::max(peak, std::abs(h));
            }
            s.a0 /= peak;
            s.a1 /= peak;
            s.a2 /= peak;
            out.push_back(s);
        }
        return out;
    }

    void fill(FilterBank *bank, const std::vector<reference::Biquad> &sections)
    {
        bank->begin();
        for (const reference::Biquad &s : sections)
        {
            // The record takes a0 twice, and its feedback terms have the opposite sign to the
            // reference: d1 = -0.9 is stored as 0.9.
            biquad_x1_t *r = bank->add_chain();
            ASSERT_NE(r, nullptr);
            *r = { { float(s.a0), float(s.a0), float(s.a1), float(s.a2) },
                   { float(-s.d1), float(-s.d2), 0.0f, 0.0f } };
        }
    }

    // A bank of 32 holding the sections.
    void prepare(FilterBank *bank, const std::vector<reference::Biquad> &sections)
    {
        ASSERT_TRUE(bank->init(32));
        fill(bank, sections);
        bank->end(false);
    }

    // The sections as the bank sees them: coefficients rounded to float.
    std::vector<reference::Biquad> rounded(std::vector<reference::Biquad> v)
    {
        for (reference::Biquad &s : v)
            s = { float(s.a0), float(s.a1), float(s.a2), float(s.d1), float(s.d2) };
        return v;
    }

    class FilterBankTest : public ::testing::Test
    {
        protected:
            void SetUp() override { dsp::init(); }
    };
}

// Every packing (eights, then a four, a two and a one) runs the sections in
// series, as a double-precision cascade does.
TEST_F(FilterBankTest, CascadeMatchesReferenceForEveryPacking)
{
    // The counts reach the different mixes of block sizes: 11 is 8 + 2 + 1, 15 is 8 + 4 + 2 + 1,
    // and 32 is four eights.
    for (size_t count : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 15, 16, 17, 23, 31, 32 })
    {
        SCOPED_TRACE(count);
        std::vector<reference::Biquad> sections = random_sections(count, unsigned(count));
        FilterBank bank;
        prepare(&bank, sections);

        std::vector<float> in = noise(512, 7);
        in[0] = 4.0f;
        std::vector<float> out(in.size());
        bank.process(out.data(), in.data(), in.size());

        std::vector<double> ref = reference::run(rounded(sections), std::vector<double>(in.begin(), in.end()));
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_NEAR(out[i], ref[i], 2e-5) << "sample " << i;
    }
}

TEST_F(FilterBankTest, RebuildKeepsStateUnlessCountChangesOrClearIsAsked)
{
    std::vector<reference::Biquad> sections = random_sections(11, 3);
    // One section less changes the count from 11 to 10, which must clear the memory even when end
    // is told not to.
    std::vector<reference::Biquad> fewer(sections.begin(), sections.begin() + 10);
    std::vector<float> in = noise(400, 5);

    // Runs the first half with the sections, rebuilds with next (clearing
    // when asked), runs the second half; returns the second half.
    auto rebuilt = [&](const std::vector<reference::Biquad> &next, bool clear)
    {
        FilterBank bank;
        prepare(&bank, sections);
        std::vector<float> out(200);
        bank.process(out.data(), in.data(), 200);
        fill(&bank, next);
        bank.end(clear);
        bank.process(out.data(), &in[200], 200);
        return out;
    };
    // The second half from a clear state.
    auto fresh = [&](const std::vector<reference::Biquad> &v)
    {
        FilterBank bank;
        prepare(&bank, v);
        std::vector<float> out(200);
        bank.process(out.data(), &in[200], 200);
        return out;
    };

    FilterBank whole;
    prepare(&whole, sections);
    std::vector<float> expect(400);
    whole.process(expect.data(), in.data(), in.size());

    // Exact equality also requires that two calls of 200 samples give the same floats as one call
    // of 400.
    EXPECT_EQ(rebuilt(sections, false), std::vector<float>(expect.begin() + 200, expect.end()));
    EXPECT_EQ(rebuilt(sections, true), fresh(sections));
    EXPECT_EQ(rebuilt(fewer, false), fresh(fewer));
}

TEST_F(FilterBankTest, ImpulseResponseLeavesRunningStateAlone)
{
    std::vector<reference::Biquad> sections = random_sections(13, 11);
    std::vector<float> in = noise(300, 2);

    FilterBank a, b;
    prepare(&a, sections);
    prepare(&b, sections);

    std::vector<float> out_a(300), out_b(300);
    a.process(out_a.data(), in.data(), 150);
    b.process(out_b.data(), in.data(), 150);

    // The second response can equal the first only if the first left nothing behind. Bank b takes
    // no response and shows how a should continue.
    std::vector<float> ir1(256), ir2(256);
    a.impulse_response(ir1.data(), ir1.size());
    a.impulse_response(ir2.data(), ir2.size());
    EXPECT_EQ(ir1, ir2);

    std::vector<double> impulse(256, 0.0);
    impulse[0] = 1.0;
    std::vector<double> ref = reference::run(rounded(sections), impulse);
    for (size_t i = 0; i < ir1.size(); ++i)
        ASSERT_NEAR(ir1[i], ref[i], 1e-5) << i;

    a.process(&out_a[150], &in[150], 150);
    b.process(&out_b[150], &in[150], 150);
    EXPECT_EQ(out_a, out_b);
}

TEST_F(FilterBankTest, CapacityLimits)
{
    FilterBank empty;
    // Capacity zero is a valid setup: add_chain then returns null and process copies its input.
    ASSERT_TRUE(empty.init(0));
    empty.begin();
    EXPECT_EQ(empty.add_chain(), nullptr);
    empty.end(false);

    std::vector<float> in = noise(64, 1), out(64);
    empty.process(out.data(), in.data(), in.size());
    EXPECT_EQ(out, in);

    // Past its capacity a bank hands out its last record again.
    FilterBank two;
    ASSERT_TRUE(two.init(2));
    two.begin();
    biquad_x1_t *first  = two.add_chain();
    biquad_x1_t *second = two.add_chain();
    EXPECT_NE(first, second);
    // An overflowing request still gets a usable pointer, so the null check in fill does not
    // notice it. Cascades given to prepare therefore must not exceed 32 sections.
    EXPECT_EQ(two.add_chain(), second);
    EXPECT_EQ(two.add_chain(), second);
}
