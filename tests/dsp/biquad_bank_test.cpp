// Biquad banks: the portable members against a double-precision cascade, and
// every vector member against its portable counterpart.

#include <gtest/gtest.h>

#include <float.h>
#include <math.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <vector>

#include <dsp/biquad.h>
#include <dsp/dsp.h>
#include <dsp/native/biquad.h>
#include <dsp/sse/biquad.h>
#include <dsp/sse3/biquad.h>
#include <dsp/avx/biquad.h>
#include <support/dsp_table.h>
#include <support/uniform_noise.h>

namespace
{
    typedef void (*bank_fn_t)(float *dst, const float *src, size_t count, biquad_t *f);

    // One second-order section. The feedback terms b1 and b2 are added to the state, not
    // subtracted, so their signs are the reverse of those in the usual denominator polynomial.
    struct section_t
    {
        float a0, a1, a2, b1, b2;
    };

    // A stable section: poles of radius 0.2..0.85, modest numerator.
    section_t random_section(std::mt19937 &rng)
    {
        std::uniform_real_distribution<float> radius(0.2f, 0.85f), angle(0.0f, float(M_PI));
        std::uniform_real_distribution<float> gain(0.2f, 1.0f), tap(-0.5f, 0.5f);
        const float r = radius(rng), theta = angle(rng);
        section_t s;
        s.a0 = gain(rng);
        s.a1 = tap(rng);
        s.a2 = tap(rng);
        // Poles at r*e^(+-i*theta) give the denominator 1 - 2r*cos(theta)/z + r^2/z^2. As feedback
        // is added, both terms change sign: r = 0.5 and theta = pi/3 give b1 = 0.5 and b2 = -0.25.
        // A radius below 1 keeps the section stable.
        s.b1 = 2.0f * r * cosf(theta);
        s.b2 = -r * r;
        return s;
    }

    std::vector<section_t> random_sections(std::mt19937 &rng, size_t n)
    {
        std::vector<section_t> v;
        for (size_t i = 0; i < n; ++i)
            v.push_back(random_section(rng));
        return v;
    }

    // Words of d that a layout leaves alone get a sentinel, so that a member
    // writing them shows up.
    const float UNTOUCHED = 12345.0f;

    // Lays k = 1, 2, 4 or 8 sections out as the bank's owner does, state cleared.
    void pack(biquad_t &f, size_t k, const section_t *s)
    {
        // Clears the state and the spare coefficient words together. This has to come first,
        // because the sentinels are then written over part of d.
        memset(&f, 0, sizeof(f));
        if (k <= 2)
        {
            // These layouts keep four state words per section, so x1 owns d[0..3] and x2 owns
            // d[0..7]. The words above that get the sentinel.
            for (size_t j = 4 * k; j < 16; ++j)
                f.d[j] = UNTOUCHED;
            float *a = (k == 1) ? f.x1.a : f.x2.a;
            float *b = (k == 1) ? f.x1.b : f.x2.b;
            for (size_t j = 0; j < k; ++j)
            {
                // Each section takes four words in a, holding a0 twice, then a1 and a2. In b it
                // takes b1 and b2, and the two words after them stay 0 from the memset.
                a[4 * j] = a[4 * j + 1] = s[j].a0;
                a[4 * j + 2] = s[j].a1;
                a[4 * j + 3] = s[j].a2;
                b[4 * j] = s[j].b1;
                b[4 * j + 1] = s[j].b2;
            }
            return;
        }
        if (k == 4)
        {
            // Four sections use two state words each, d[0..7]. Eight sections use all 16 words, so
            // that layout has no room for sentinels.
            for (size_t j = 8; j < 16; ++j)
                f.d[j] = UNTOUCHED;
        }
        // The x4 and x8 layouts group by coefficient instead of by section: each array holds one
        // coefficient for all sections, with section j in element j.
        float *a0 = (k == 4) ? f.x4.a0 : f.x8.a0, *a1 = (k == 4) ? f.x4.a1 : f.x8.a1;
        float *a2 = (k == 4) ? f.x4.a2 : f.x8.a2, *b1 = (k == 4) ? f.x4.b1 : f.x8.b1;
        float *b2 = (k == 4) ? f.x4.b2 : f.x8.b2;
        for (size_t j = 0; j < k; ++j)
        {
            a0[j] = s[j].a0;
            a1[j] = s[j].a1;
            a2[j] = s[j].a2;
            b1[j] = s[j].b1;
            b2[j] = s[j].b2;
        }
    }

    // Transposed direct form II in double precision, sections in series.
    std::vector<double> reference(const std::vector<section_t> &s, const std::vector<float> &x)
    {
        std::vector<double> y(x.begin(), x.end()), s1(s.size(), 0.0), s2(s.size(), 0.0);
        for (double &v : y)
        {
            for (size_t k = 0; k < s.size(); ++k)
            {
                // The input is kept because v is overwritten with the output, which then feeds the
                // next section.
                const double in = v;
                v = s[k].a0 * in + s1[k];
                // Uses the s2 left by the previous sample, so it must run before s2 is updated.
                // For a0 = 1, b1 = 0.5 and the rest 0, an input of 1 gives v = 1 and s1 = 0.5,
                // which is the output for a following 0.
                s1[k] = s[k].a1 * in + s[k].b1 * v + s2[k];
                s2[k] = s[k].a2 * in + s[k].b2 * v;
            }
        }
        return y;
    }

    // The largest error relative to the largest reference magnitude (at least 1).
    template <class A, class B>
    double relative_error(const A &out, const B &ref)
    {
        // Starting the peak at 1 avoids a division by 0 for empty or silent output, and makes the
        // measure absolute for quiet signals. An error of 0.001 against a peak of 4 counts as
        // 0.00025.
        double err = 0.0, peak = 1.0;
        for (size_t i = 0; i < ref.size(); ++i)
        {
            err = std::max(err, fabs(double(out[i]) - double(ref[i])));
            peak = std::max(peak, fabs(double(ref[i])));
        }
        return err / peak;
    }

    // Stricter than comparing floats, since 0 and -0 differ here. Empty input is answered first
    // because the data pointer of an empty vector may be null.
    bool same_bits(const float *a, const float *b, size_t n)
    {
        return (n == 0) || (memcmp(a, b, n * sizeof(float)) == 0);
    }

    // Runs f over x in chunks of the given sizes (cycled), in place or not.
    std::vector<float> run_chunked(bank_fn_t fn, biquad_t &f, const std::vector<float> &x,
                                   const std::vector<size_t> &chunks, bool in_place)
    {
        // The fill value makes samples that the member fails to write stand out. The in-place run
        // works on a copy, so x stays intact for the caller.
        std::vector<float> out(x.size(), -7.0f), buf = x;
        size_t at = 0;
        // Chunk sizes must not be 0, or the position would stop advancing. Chunks { 5, 3, 4 } over
        // 14 samples give calls of 5, 3, 4 and 2. An empty x makes no call at all, so a count of 0
        // needs its own test.
        for (size_t c = 0; at < x.size(); ++c)
        {
            const size_t n = std::min(chunks[c % chunks.size()], x.size() - at);
            if (in_place)
                fn(&buf[at], &buf[at], n, &f);
            else
                fn(&out[at], &x[at], n, &f);
            at += n;
        }
        return in_place ? buf : out;
    }

    // Describes one implementation under test: how many sections it handles, which portable
    // function it must agree with, and whether the processor can run it.
    struct member_t
    {
        const char *name;
        size_t      sections;
        bank_fn_t   fn;
        bank_fn_t   portable;
        bool        (*available)();
        // Same arithmetic order as the portable member: equal bit for bit
        // where floats are evaluated in their own precision.
        bool        same_order;
    };

    // GoogleTest finds this by argument-dependent lookup and prints the name; without it a failing
    // parameter would show as raw bytes.
    void PrintTo(const member_t &m, std::ostream *os)
    {
        *os << m.name;
    }

    bool always() { return true; }
    bool has_sse2() { return __builtin_cpu_supports("sse2"); }
#if defined(__x86_64__)
    bool has_sse3() { return __builtin_cpu_supports("sse3"); }
    bool has_avx() { return __builtin_cpu_supports("avx"); }
    // The fused member needs both features, and one does not imply the other in this check.
    bool has_avx_fma() { return __builtin_cpu_supports("avx") && __builtin_cpu_supports("fma"); }
#endif

    // The portable rows are compared with themselves. They still test something, because one side
    // runs in a single call and the other in chunks, so state lost between calls shows up.
    const member_t MEMBERS[] =
    {
        { "native_x1",  1, native::biquad_process_x1, native::biquad_process_x1, always, true },
        { "native_x2",  2, native::biquad_process_x2, native::biquad_process_x2, always, true },
        { "native_x4",  4, native::biquad_process_x4, native::biquad_process_x4, always, true },
        { "native_x8",  8, native::biquad_process_x8, native::biquad_process_x8, always, true },
        { "sse_x1",     1, sse::biquad_process_x1, native::biquad_process_x1, has_sse2, false },
        { "sse_x2",     2, sse::biquad_process_x2, native::biquad_process_x2, has_sse2, false },
        { "sse_x4",     4, sse::biquad_process_x4, native::biquad_process_x4, has_sse2, true },
        { "sse_x8",     8, sse::biquad_process_x8, native::biquad_process_x8, has_sse2, true },
#if defined(__x86_64__)
        { "sse3_x2",    2, sse3::x64_biquad_process_x2, native::biquad_process_x2, has_sse3, false },
        { "sse3_x8",    8, sse3::x64_biquad_process_x8, native::biquad_process_x8, has_sse3, true },
        { "avx_x8",     8, avx::biquad_process_x8, native::biquad_process_x8, has_avx, true },
        { "avx_fma3_x8", 8, avx::biquad_process_x8_fma3, native::biquad_process_x8, has_avx_fma, false },
#endif
    };

    // Different rounding order (or fused multiply-adds) over at most eight
    // stable sections stays within this, relative to the peak of the output
    // (or of the state words).
    const double REORDERED_TOLERANCE = 1e-5;

    class BiquadMember: public ::testing::TestWithParam<member_t>
    {
        protected:
            void SetUp() override
            {
                dsp::init();
                // A skip raised in SetUp() keeps the test body from running, so a member is not
                // called on a processor that lacks its instructions.
                if (!GetParam().available())
                    GTEST_SKIP() << "processor lacks the instruction set of " << GetParam().name;
            }
    };

    TEST_P(BiquadMember, AgreesWithPortableOverRandomBlocks)
    {
        const member_t &m = GetParam();
        std::mt19937 rng(1234);
        std::uniform_int_distribution<size_t> short_len(0, 12), long_len(13, 300), chunk(1, 40);
        // FLT_EVAL_METHOD is 0 when float expressions are evaluated as float. With extra precision
        // the portable code rounds differently from vector code, so equal order alone does not
        // give equal bits.
        const bool exact = m.same_order && (FLT_EVAL_METHOD == 0);

        for (int trial = 0; trial < 200; ++trial)
        {
            const std::vector<section_t> s = random_sections(rng, m.sections);
            // Odd trials draw 0 to 12 samples and even trials 13 to 300. One wide range would
            // seldom produce the very short blocks.
            const std::vector<float> x = uniform_noise(rng, (trial % 2) ? short_len(rng) : long_len(rng));
            const std::vector<size_t> chunks = { chunk(rng), chunk(rng), chunk(rng) };
            // Changes every two trials while the length class changes every trial, so long and
            // short blocks are each run both in place and into a separate buffer.
            const bool in_place = (trial % 4) >= 2;
            SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << x.size() << " samples");

            alignas(64) biquad_t fp, fm;
            // Each run advances the state in its bank, so the two runs need separate banks packed
            // from the same sections.
            pack(fp, m.sections, s.data());
            pack(fm, m.sections, s.data());
            // A chunk longer than the block makes this a single call, the yardstick for the
            // chunked run below.
            const std::vector<float> expect = run_chunked(m.portable, fp, x, { x.size() + 1 }, false);
            const std::vector<float> got = run_chunked(m.fn, fm, x, chunks, in_place);

            if (exact)
            {
                ASSERT_TRUE(same_bits(expect.data(), got.data(), x.size()));
                ASSERT_TRUE(same_bits(fp.d, fm.d, 16));
            }
            else
            {
                std::vector<float> sp, sm;
                for (size_t j = 0; j < 16; ++j)
                {
                    // A sentinel still present after the portable run marks a word outside the
                    // layout, which the member must leave alone too. Those words stay out of the
                    // error measure, where a value of 12345 would swell the peak and hide real
                    // differences.
                    if (fp.d[j] == UNTOUCHED)
                        ASSERT_EQ(UNTOUCHED, fm.d[j]) << "word " << j;
                    else
                    {
                        sp.push_back(fp.d[j]);
                        sm.push_back(fm.d[j]);
                    }
                }
                ASSERT_LE(relative_error(got, expect), REORDERED_TOLERANCE);
                ASSERT_LE(relative_error(sm, sp), REORDERED_TOLERANCE);
            }
        }
    }

    TEST_P(BiquadMember, PassThroughBankCopiesAndZeroCountKeepsState)
    {
        const member_t &m = GetParam();
        std::mt19937 rng(99);
        // With a0 = 1 and the other coefficients 0, the output equals the input and the state
        // stays zero. That is why one packed bank can serve all the lengths below.
        const std::vector<section_t> unit(m.sections, section_t{ 1.0f, 0.0f, 0.0f, 0.0f, 0.0f });
        alignas(64) biquad_t f;
        pack(f, m.sections, unit.data());

        for (size_t n : { size_t(1), size_t(3), size_t(7), size_t(8), size_t(9), size_t(64) })
        {
            const std::vector<float> x = uniform_noise(rng, n);
            std::vector<float> y(n, 0.0f);
            m.fn(y.data(), x.data(), n, &f);
            ASSERT_TRUE(same_bits(x.data(), y.data(), n)) << n << " samples";
        }

        // A live state must survive a call without samples, zero words included.
        const std::vector<section_t> s = random_sections(rng, m.sections);
        pack(f, m.sections, s.data());
        // Running 37 samples first gives the state real values; on a cleared state, a member that
        // wrongly reset it would go unnoticed.
        const std::vector<float> x = uniform_noise(rng, 37);
        std::vector<float> y(x.size());
        m.fn(y.data(), x.data(), x.size(), &f);
        float before[16];
        memcpy(before, f.d, sizeof(before));
        float sentinel = 5.0f;
        // The destination is one float, so a member that writes a sample despite a count of 0
        // changes the sentinel.
        m.fn(&sentinel, x.data(), 0, &f);
        EXPECT_EQ(5.0f, sentinel);
        EXPECT_TRUE(same_bits(before, f.d, 16));
    }

    // The member name becomes part of the test name, so names must be unique and hold only
    // letters, digits and underscores.
    INSTANTIATE_TEST_SUITE_P(Members, BiquadMember, ::testing::ValuesIn(MEMBERS),
        [](const ::testing::TestParamInfo<member_t> &info) { return std::string(info.param.name); });

    // Words 2 and 3 of an x1 state (and their x2 counterparts) enter the
    // first sample of the vector members: a stale value there must leave
    // after one call and the words must read 0 again.
    TEST(BiquadBank, VectorMembersClearTheZeroWordsOfX1AndX2)
    {
        // This test does not use the fixture, so it has to check the processor itself.
        if (!has_sse2())
            GTEST_SKIP() << "processor lacks SSE2";
        std::mt19937 rng(5);
        const std::vector<section_t> s = random_sections(rng, 2);
        std::vector<std::pair<size_t, bank_fn_t>> fns = { { 1, sse::biquad_process_x1 }, { 2, sse::biquad_process_x2 } };
#if defined(__x86_64__)
        if (has_sse3())
            fns.push_back({ 2, sse3::x64_biquad_process_x2 });
#endif
        for (const auto &p : fns)
        {
            alignas(64) biquad_t f;
            pack(f, p.first, s.data());
            const std::vector<float> x = uniform_noise(rng, 16);
            std::vector<float> y(x.size());
            p.second(y.data(), x.data(), x.size(), &f);
            // Section j owns d[4j] to d[4j + 3], and its last two words must read 0. They are
            // compared as floats, so -0 passes as well.
            for (size_t j = 0; j < p.first; ++j)
            {
                EXPECT_EQ(0.0f, f.d[4 * j + 2]);
                EXPECT_EQ(0.0f, f.d[4 * j + 3]);
            }
        }
    }

    // Lays n sections out over banks of 8, then 4, 2 and 1, as a filter
    // bank does, and runs them one after another in place.
    struct cascade_t
    {
        std::vector<biquad_t, std::allocator<biquad_t>> banks;
        std::vector<size_t> sizes;

        explicit cascade_t(const std::vector<section_t> &s)
        {
            size_t at = 0;
            for (size_t k : { size_t(8), size_t(4), size_t(2), size_t(1) })
            {
                // Takes the largest bank that still fits: 13 sections become 8 + 4 + 1, and 33
                // become four banks of 8 and one of 1. The position does not pass s.size(), so the
                // unsigned difference cannot wrap.
                for (; s.size() - at >= k; at += k)
                {
                    banks.emplace_back();
                    pack(banks.back(), k, &s[at]);
                    sizes.push_back(k);
                }
            }
        }

        void run(float *buf, size_t n)
        {
            // Each bank filters the whole block before the next one starts. The sections are in
            // series and keep their own state, so this matches the reference, which takes each
            // sample through all sections in turn.
            for (size_t b = 0; b < banks.size(); ++b)
            {
                switch (sizes[b])
                {
                    case 8: dsp::biquad_process_x8(buf, buf, n, &banks[b]); break;
                    case 4: dsp::biquad_process_x4(buf, buf, n, &banks[b]); break;
                    case 2: dsp::biquad_process_x2(buf, buf, n, &banks[b]); break;
                    default: dsp::biquad_process_x1(buf, buf, n, &banks[b]); break;
                }
            }
        }
    };

    // Float cascades of up to 33 stable sections stay within this of the
    // double-precision result, relative to the output's peak.
    const double CASCADE_TOLERANCE = 2e-5;

    // Through the table each family level builds, as a filter bank calls it.
    class BiquadCascade: public ::testing::TestWithParam<dsp_test::level_t>
    {
        protected:
            void SetUp() override
            {
                std::string why;
                if (!dsp_test::host_runs(GetParam(), &why))
                    GTEST_SKIP() << why;
            }
    };

    TEST_P(BiquadCascade, CascadesOf1To33SectionsMatchDoublePrecision)
    {
        // Declared before the cascade runs and kept in scope throughout, because run() calls
        // through the dsp:: entries that this level provides.
        dsp_test::ScopedTable table(GetParam());
        std::mt19937 rng(2024);
        std::uniform_int_distribution<size_t> chunk(1, 97);
        for (size_t n = 1; n <= 33; ++n)
        {
            const std::vector<section_t> s = random_sections(rng, n);
            const std::vector<float> x = uniform_noise(rng, 700);
            const std::vector<double> ref = reference(s, x);

            cascade_t c(s);
            std::vector<float> y = x;
            // The reference filters all 700 samples in one pass, while the cascade gets blocks of
            // 1 to 97. The results agree only if each bank carries its state from block to block.
            for (size_t at = 0; at < y.size(); )
            {
                const size_t len = std::min(chunk(rng), y.size() - at);
                c.run(&y[at], len);
                at += len;
            }
            EXPECT_LE(relative_error(y, ref), CASCADE_TOLERANCE) << n << " sections";
        }
    }

    INSTANTIATE_TEST_SUITE_P(Levels, BiquadCascade,
        ::testing::Values(dsp_test::LEVEL_NATIVE, dsp_test::LEVEL_SSE, dsp_test::LEVEL_SSE3,
                          dsp_test::LEVEL_AVX, dsp_test::LEVEL_AVX_FMA3),
        [](const ::testing::TestParamInfo<dsp_test::level_t> &info) { return std::string(dsp_test::level_name(info.param)); });

    // The portable members alone against the same reference, one layout at
    // a time, so that a fault in a layout is not hidden by the table's choice.
    TEST(BiquadBank, PortableLayoutsMatchDoublePrecision)
    {
        std::mt19937 rng(77);
        const std::pair<size_t, bank_fn_t> layouts[] = {
            { 1, native::biquad_process_x1 }, { 2, native::biquad_process_x2 },
            { 4, native::biquad_process_x4 }, { 8, native::biquad_process_x8 } };
        for (const auto &l : layouts)
        {
            const std::vector<section_t> s = random_sections(rng, l.first);
            const std::vector<float> x = uniform_noise(rng, 500);
            alignas(64) biquad_t f;
            pack(f, l.first, s.data());
            // The chunk covers all 500 samples, so this is one call on a fresh state and a failure
            // points to the layout's arithmetic rather than to state carried between calls.
            const std::vector<float> y = run_chunked(l.second, f, x, { 500 }, false);
            EXPECT_LE(relative_error(y, reference(s, x)), CASCADE_TOLERANCE) << l.first << " sections";
        }
    }
}
