// Biquad cascades of 1 to 32 sections in every family, and one packed x8
// bank against eight x1 banks, in time per sample.

#include <benchmark/benchmark.h>

#include <string.h>

#include <vector>

#include <dsp/biquad.h>
#include <dsp/native/biquad.h>
#include <dsp/sse/biquad.h>
#include <dsp/sse3/biquad.h>
#include <dsp/avx/biquad.h>

#include "family_run.h"

namespace
{
    typedef void (*bank_fn_t)(float *dst, const float *src, size_t count, biquad_t *f);

    struct family_t
    {
        const char *name;
        // Rows share functions: x4 comes from sse in all the x86 rows, and the sse3, avx and
        // avx_fma3 rows have the same x1, x2 and x4. Those three rows differ only in x8, so a
        // cascade of fewer than eight sections runs the same code in each of them.
        bank_fn_t   x1, x2, x4, x8;
        bool        (*available)();
    };

    using family_run::always;
    using family_run::has_sse2;
    using family_run::usable;
#if defined(__x86_64__)
    bool has_sse3() { return __builtin_cpu_supports("sse3"); }
    bool has_avx() { return __builtin_cpu_supports("avx"); }
    // The x8 function of the avx_fma3 row is picked by both bits together; with either one missing
    // the row does not count as available.
    bool has_avx_fma() { return has_avx() && __builtin_cpu_supports("fma"); }
#endif

    // The members each table level holds.
    const family_t FAMILIES[] =
    {
        { "native", native::biquad_process_x1, native::biquad_process_x2, native::biquad_process_x4, native::biquad_process_x8, always },
        { "sse", sse::biquad_process_x1, sse::biquad_process_x2, sse::biquad_process_x4, sse::biquad_process_x8, has_sse2 },
#if defined(__x86_64__)
        { "sse3", sse::biquad_process_x1, sse3::x64_biquad_process_x2, sse::biquad_process_x4, sse3::x64_biquad_process_x8, has_sse3 },
        { "avx", sse::biquad_process_x1, sse3::x64_biquad_process_x2, sse::biquad_process_x4, avx::biquad_process_x8, has_avx },
        { "avx_fma3", sse::biquad_process_x1, sse3::x64_biquad_process_x2, sse::biquad_process_x4, avx::biquad_process_x8_fma3, has_avx_fma },
#endif
    };

    // Samples per bank call. per_sample() uses the same constant, so a change here keeps the
    // reported time per sample correct.
    const size_t BLOCK = 1024;

    // A bank of k = 1, 2, 4 or 8 gentle low-pass sections, state cleared.
    void make_bank(biquad_t &f, size_t k)
    {
        // Where the b terms are added as feedback, the gain at DC is (0.2 + 0.4 + 0.2) / (1 - 0.5
        // + 0.3) = 1, so a constant buffer filtered over and over keeps its level.
        const float a0 = 0.2f, a1 = 0.4f, a2 = 0.2f, b1 = 0.5f, b2 = -0.3f;
        // Has to come before the coefficients are written. It also leaves zeros in the slots the
        // loop skips, such as b[4 * j + 2] and b[4 * j + 3].
        memset(&f, 0, sizeof(f));
        for (size_t j = 0; j < k; ++j)
        {
            // Two layouts: x1 and x2 keep four a and four b slots per section, while x4 and x8
            // keep one array per coefficient, indexed by section.
            if (k <= 2)
            {
                float *a = (k == 1) ? f.x1.a : f.x2.a;
                float *b = (k == 1) ? f.x1.b : f.x2.b;
                // a0 fills two slots. For the second section of an x2 bank (j = 1), a[4..7]
                // becomes 0.2, 0.2, 0.4, 0.2.
                a[4 * j] = a[4 * j + 1] = a0;
                a[4 * j + 2] = a1;
                a[4 * j + 3] = a2;
                b[4 * j] = b1;
                b[4 * j + 1] = b2;
            }
            else
            {
                // Any k other than 4 is taken as 8 here, so k must be one of the four sizes.
                float *c0 = (k == 4) ? f.x4.a0 : f.x8.a0, *c1 = (k == 4) ? f.x4.a1 : f.x8.a1;
                float *c2 = (k == 4) ? f.x4.a2 : f.x8.a2, *d1 = (k == 4) ? f.x4.b1 : f.x8.b1;
                float *d2 = (k == 4) ? f.x4.b2 : f.x8.b2;
                c0[j] = a0;
                c1[j] = a1;
                c2[j] = a2;
                d1[j] = b1;
                d2[j] = b2;
            }
        }
    }

    void per_sample(benchmark::State &state)
    {
        // Call it after the timing loop, when iterations() is final. The inverted rate is seconds
        // per sample: 1000 iterations are 1,024,000 samples, and 2.048 ms for them gives 2 ns. The
        // figure covers the whole cascade and is not divided by the number of sections.
        state.counters["per_sample"] = benchmark::Counter(double(state.iterations() * BLOCK),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // A cascade split as a filter bank splits it: banks of 8, then 4, 2, 1.
    void BM_cascade(benchmark::State &state)
    {
        const family_t &fam = FAMILIES[state.range(0)];
        const size_t sections = size_t(state.range(1));
        if (!usable(state, fam))
            return;

        std::vector<size_t> sizes;
        // Takes the largest bank that still fits: 16 sections become 8 + 8, and 13 would become 8
        // + 4 + 1.
        size_t left = sections;
        for (size_t k : { size_t(8), size_t(4), size_t(2), size_t(1) })
            for (; left >= k; left -= k)
                sizes.push_back(k);

        std::vector<biquad_t> banks(sizes.size());
        for (size_t b = 0; b < sizes.size(); ++b)
            make_bank(banks[b], sizes[b]);
        std::vector<float> buf(BLOCK, 0.5f);

        for (auto _ : state)
        {
            // Each bank filters the whole block in place before the next one starts, which chains
            // them in series. The buffer is not refilled, so an iteration starts from the previous
            // output.
            for (size_t b = 0; b < sizes.size(); ++b)
            {
                const bank_fn_t fn = (sizes[b] == 8) ? fam.x8 : (sizes[b] == 4) ? fam.x4 : (sizes[b] == 2) ? fam.x2 : fam.x1;
                fn(buf.data(), buf.data(), BLOCK, &banks[b]);
            }
            benchmark::DoNotOptimize(buf.data());
        }
        per_sample(state);
    }

    // Eight sections: one packed x8 bank (n = 1) or eight x1 banks (n = 0).
    void BM_x8_against_eight_x1(benchmark::State &state)
    {
        const family_t &fam = FAMILIES[state.range(0)];
        const bool packed = state.range(1) != 0;
        if (!usable(state, fam))
            return;

        // Both settings run the same eight sections, so the difference in time comes from the
        // packing alone.
        std::vector<biquad_t> banks(packed ? 1 : 8);
        for (biquad_t &b : banks)
            make_bank(b, packed ? 8 : 1);
        std::vector<float> buf(BLOCK, 0.5f);

        for (auto _ : state)
        {
            for (biquad_t &b : banks)
                (packed ? fam.x8 : fam.x1)(buf.data(), buf.data(), BLOCK, &b);
            benchmark::DoNotOptimize(buf.data());
        }
        per_sample(state);
    }

    void family_args(benchmark::internal::Benchmark *b, std::initializer_list<int64_t> second)
    {
        // Every row is registered, whatever the processor; the benchmark bodies leave early when
        // usable() refuses the row. With all five rows BM_cascade gets 5 x 6 = 30 runs.
        b->ArgNames({ "family", "n" });
        for (size_t f = 0; f < sizeof(FAMILIES) / sizeof(FAMILIES[0]); ++f)
            for (int64_t s : second)
                b->Args({ int64_t(f), s });
    }
}

BENCHMARK(BM_cascade)->Apply([](benchmark::internal::Benchmark *b) {
    family_args(b, { 1, 2, 4, 8, 16, 32 });
});
BENCHMARK(BM_x8_against_eight_x1)->Apply([](benchmark::internal::Benchmark *b) {
    family_args(b, { 0, 1 });
});
