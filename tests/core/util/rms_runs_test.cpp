/*
 * Checks the block routines that turn magnitudes, or a left/right pair, into running RMS levels
 * against a scalar loop working one sample at a time. naive_run yields the expected levels,
 * magnitudes, final sum and peak, while setup_t lays out the window and the block in one array the
 * way the routines expect them. The tests then compare the results mostly bit for bit, so the
 * order of float operations in the reference is part of what is tested. The shared ROWS table
 * varies block length, window, alignment and gain, and the last two tests put NaN or oversized
 * values at each position of a block.
 */
#include <core/util/rms_runs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <math.h>
#include <random>
#include <string.h>
#include <vector>

using namespace urx;

namespace
{
    // The window's chain one sample at a time, as its definition reads.
    struct naive_t
    {
            // While naive_run loops, h holds the window followed by the block; on return the
            // window is cut off and the block's own magnitudes remain, ready to compare with what
            // the routine stored at setup_t::h.
            std::vector<float> h, out;
            float              acc;
            dsp::running_peak_t peak;
    };

    // The window length is before.size(), and acc must be the running sum to start from. fw is
    // passed separately as the divisor, so callers have to keep it equal to that length.
    naive_t naive_run(const std::vector<float> &x, const std::vector<float> &before, float acc, float fw)
    {
        naive_t r;
        r.h = before;
        r.h.insert(r.h.end(), x.begin(), x.end());
        const size_t w = before.size();
        for (size_t i = 0; i < x.size(); ++i)
        {
            // Since h is the window followed by the block, index i is the sample that leaves when
            // x[i] enters. With a window of 2, i = 2 reads x[0], a value of the block itself.
            const float q = r.h[i];
            // The two squares are subtracted before the sum is added. Float addition is not
            // associative, so another grouping would change the last bits and fail the bitwise
            // comparisons.
            acc           = dsp::as_float(acc + (x[i] * x[i] - q * q));
            // Rounding can take the sum slightly below zero, where sqrtf would give NaN, so it is
            // clamped. A NaN sum fails the comparison and passes through to the level.
            r.out.push_back((acc < 0.0f) ? 0.0f : sqrtf(acc / fw));
            r.peak.add(r.out.back());
        }
        r.h.erase(r.h.begin(), r.h.begin() + ptrdiff_t(w));
        r.acc = acc;
        return r;
    }

    // Comparing bytes lets equal NaNs match and tells 0.0f from -0.0f, which == would not. The
    // empty case returns first because data() of an empty vector may be null.
    bool same_bits(const std::vector<float> &a, const float *b)
    {
        return a.empty() || (memcmp(a.data(), b, a.size() * sizeof(float)) == 0);
    }

    // A window of w magnitudes before the block, the block itself at an
    // offset that moves it off the vector alignment; p = h - w, so a
    // window shorter than the block reads the block's own magnitudes.
    struct setup_t
    {
            // h and p point into storage, so a copy of this object would still point at the
            // original's floats.
            std::vector<float> storage;
            float             *h;
            const float       *p;

            // For a window of 3 and offset 1, p is &storage[1] and h is &storage[4]. The four
            // spare floats keep the index behind h valid even when n is 0.
            setup_t(const std::vector<float> &before, size_t n, size_t offset):
                storage(offset + before.size() + n + 4, -1.0f)
            {
                memcpy(&storage[offset], before.data(), before.size() * sizeof(float));
                h = &storage[offset + before.size()];
                p = h - before.size();
            }
    };

    struct row_t
    {
            size_t n;
            size_t window;
            size_t offset;
            // Used by the from_mid test alone; the magnitudes test ignores it.
            float  gain;
    };

    // The lengths sit on and beside multiples of 4 and 16 to reach both whole vectors and
    // leftovers, and include an empty block. Windows are shorter than, equal to and longer than
    // the block. The negative gain makes the stored values negative, as it is applied after the
    // absolute value.
    const row_t ROWS[] = {
        { 0, 3, 0, 1.0f },  { 1, 1, 1, 1.0f },  { 3, 2, 3, 0.5f },   { 4, 1, 0, 1.0f },    { 5, 3, 2, 2.0f },
        { 16, 5, 0, 1.0f }, { 17, 2, 1, 1.0f }, { 19, 100, 3, 0.8f }, { 64, 16, 0, 1.0f }, { 67, 64, 2, -1.5f },
    };

    std::vector<float> noise(std::mt19937 &rng, size_t n, float scale)
    {
        std::uniform_real_distribution<float> d(-scale, scale);
        std::vector<float> v(n);
        for (float &x : v)
            x = d(rng);
        return v;
    }

    std::vector<float> magnitudes(const std::vector<float> &v)
    {
        std::vector<float> m(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            m[i] = fabsf(v[i]);
        return m;
    }
}

// The block is processed in place: o holds the magnitudes on entry and the levels on return, so
// the routine has to save the magnitudes at s.h as it goes.
TEST(RmsRuns, FromMagnitudesMatchesTheChainSampleBySample)
{
    std::mt19937 rng(7);
    for (const row_t &r : ROWS)
        for (bool with_peak : { false, true })
        {
            const std::vector<float> before = magnitudes(noise(rng, r.window, 1.0f));
            std::vector<float>       x      = magnitudes(noise(rng, r.n, 1.0f));
            float                    acc0   = 0.0f;
            // Starting from the window's true sum of squares means the leaving samples subtract
            // just what was once added.
            for (float b : before)
                acc0 += b * b;
            const naive_t ref = naive_run(x, before, acc0, float(r.window));

            setup_t             s(before, r.n, r.offset);
            // The extra float keeps o a valid pointer for the empty row.
            std::vector<float>  out(x.size() + r.offset + 1);
            float              *o = out.data() + r.offset;
            std::copy(x.begin(), x.end(), o);
            dsp::running_peak_t peak;
            const float         acc = (with_peak) ?
                                          rms_runs::from_magnitudes<true>(o, s.h, s.p, r.n, acc0, float(r.window), &peak) :
                                          rms_runs::from_magnitudes<false>(o, s.h, s.p, r.n, acc0, float(r.window), &peak);
            EXPECT_EQ(ref.acc, acc) << "n " << r.n << " window " << r.window;
            EXPECT_TRUE(same_bits(ref.out, o)) << "n " << r.n << " window " << r.window;
            EXPECT_TRUE(same_bits(ref.h, s.h)) << "n " << r.n << " window " << r.window;
            if (with_peak)
            {
                EXPECT_EQ(ref.peak.result(), peak.result()) << "n " << r.n << " window " << r.window;
            }
        }
}

TEST(RmsRuns, ANaNAnywhereInTheBlockMakesTheLevelsLargestNaN)
{
    // The vector steps tell a NaN by the sum it leaves, not by a test of
    // each level; a block of whole vectors has no single steps to see it.
    for (size_t n : { 8, 11 })
        for (size_t at = 0; at < n; ++at)
    {
        // Three squares of 0.5 add up to the 0.75 passed as the starting sum.
        const std::vector<float> before(3, 0.5f);
        std::vector<float>       x(n, 0.25f);
        x[at]             = NAN;
        const naive_t ref = naive_run(x, before, 0.75f, 3.0f);
        setup_t       s(before, n, 0);
        std::vector<float> out = x;
        dsp::running_peak_t peak;
        rms_runs::from_magnitudes<true>(out.data(), s.h, s.p, n, 0.75f, 3.0f, &peak);
        // Once NaN is in the running sum, each later level is NaN too. With the NaN at the last
        // position, just one level shows it.
        EXPECT_TRUE(isnan(peak.result())) << "n " << n << " at " << at;
        EXPECT_TRUE(same_bits(ref.out, out.data())) << "n " << n << " at " << at;
    }
}

#if defined(__SSE2__)
TEST(RmsRuns, FromMidMatchesTheMagnitudesOfTheMiddleAndTheirChain)
{
    std::mt19937 rng(11);
    for (const row_t &r : ROWS)
        for (bool with_peak : { false, true })
        {
            const std::vector<float> before = magnitudes(noise(rng, r.window, 1.0f));
            const std::vector<float> l = noise(rng, r.n + r.offset, 1.0f), rr = noise(rng, r.n + r.offset, 1.0f);
            std::vector<float>       x(r.n);
            for (size_t i = 0; i < r.n; ++i)
                x[i] = fabsf((l[i + r.offset] + rr[i + r.offset]) * 0.5f) * r.gain;
            // The starting sum of 0.25 is not the window's real sum. Both sides carry the same
            // value, and the leaving squares can push it below zero, which exercises the clamp.
            const naive_t ref = naive_run(x, before, 0.25f, float(r.window));

            setup_t                      s(before, r.n, r.offset);
            std::vector<float>           out(r.n + r.offset + 1);
            float                       *o = out.data() + r.offset;
            const float                 *a = l.data() + r.offset, *b = rr.data() + r.offset;
            const float                  fw  = float(r.window);
            const rms_runs::mid_result_t got = (with_peak) ?
                                                   rms_runs::from_mid<true>(o, s.h, s.p, a, b, r.n, r.gain, 1e15f, 0.25f, fw) :
                                                   rms_runs::from_mid<false>(o, s.h, s.p, a, b, r.n, r.gain, 1e15f, 0.25f, fw);
            EXPECT_TRUE(got.held) << "n " << r.n;
            EXPECT_EQ(ref.acc, got.acc) << "n " << r.n << " window " << r.window;
            EXPECT_TRUE(same_bits(ref.out, o)) << "n " << r.n << " window " << r.window;
            EXPECT_TRUE(same_bits(x, s.h)) << "n " << r.n << " window " << r.window;
            if (with_peak)
            {
                EXPECT_EQ(ref.peak.result(), got.peak) << "n " << r.n << " window " << r.window;
            }
        }
}

TEST(RmsRuns, FromMidTellsOfEveryMagnitudeThatIsNaNOrAboveTheLimit)
{
    // At every place of a block with a vector part and a tail, a magnitude
    // at the limit holds, one above it or a NaN does not, whatever its lane.
    const size_t n = 11;
    // Hides the row_t of the enclosing namespace inside this test.
    struct row_t
    {
            float value;
            bool  held;
    };
    // The limit is inclusive: (1e15 + 1e15) * 0.5 is again 1e15 and holds, while 1.1e15 does not.
    const row_t rows[] = { { 1e15f, true }, { -1e15f, true }, { 1.1e15f, false }, { NAN, false }, { INFINITY, false } };
    for (const row_t &r : rows)
        for (size_t at = 0; at < n; ++at)
        {
            std::vector<float> l(n, 0.25f), rr(n, 0.25f), out(n), h(n + 2, 0.0f);
            // With the same value in both channels, their middle is that value.
            l[at] = rr[at]        = r.value;
            const auto got = rms_runs::from_mid<true>(out.data(), &h[2], &h[0], l.data(), rr.data(), n, 1.0f, 1e15f, 0.0f, 2.0f);
            EXPECT_EQ(r.held, got.held) << r.value << " at " << at;
            // The magnitude the separate passes would make is in the history.
            const float m = fabsf((r.value + r.value) * 0.5f);
            // NaN never equals itself, so it needs its own test; infinity is covered by the plain
            // comparison.
            EXPECT_TRUE((isnan(m) && isnan(h[2 + at])) || (m == h[2 + at]))
                << r.value << " at " << at;
        }
}
#endif
