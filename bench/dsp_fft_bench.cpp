// Forward and inverse transforms of ranks 8 to 16 in every family, in time
// per point.

#include <benchmark/benchmark.h>

#include <vector>

#include <dsp/dsp.h>
#include <dsp/native/fft.h>
#include <dsp/sse/fft.h>

#include "family_run.h"

namespace
{
    // Real and imaginary parts sit in separate arrays of 2^rank floats. BM_fft_in_place passes the
    // same arrays as source and destination, so both functions of a row must allow that.
    typedef void (*fft_fn_t)(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank);

    struct family_t
    {
        const char *name;
        fft_fn_t    direct, reverse;
        bool        (*available)();
    };

    using family_run::always;
    using family_run::has_sse2;
    using family_run::usable;

    // The benchmark registrations name these rows by the literal indices 0 and 1, so a new row
    // also needs its index added to both lists.
    const family_t FAMILIES[] =
    {
        { "native", native::direct_fft, native::reverse_fft, always },
        { "sse", sse::direct_fft, sse::reverse_fft, has_sse2 },
    };

    void fill(std::vector<float> &re, std::vector<float> &im)
    {
        // Repeatable small integers, -3 to 3 in re and -2 to 2 in im. The loop runs over
        // re.size(), so im must be at least as long.
        for (size_t i = 0; i < re.size(); ++i)
        {
            re[i] = float(i % 7) - 3.0f;
            im[i] = float(i % 5) - 2.0f;
        }
    }

    void per_point(benchmark::State &state, size_t points)
    {
        // points is the number handled in one iteration; the inverted rate turns the total into
        // seconds per point.
        state.counters["per_point"] = benchmark::Counter(double(state.iterations() * points),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // Separate arrays: family, rank, inverse (0/1).
    void BM_fft(benchmark::State &state)
    {
        const family_t &fam = FAMILIES[state.range(0)];
        if (!usable(state, fam))
            return;
        dsp::init();    // the portable inverse scales through the table

        // Ranks 8 to 16 give 256 to 65536 points.
        const size_t rank = size_t(state.range(1)), n = size_t(1) << rank;
        const fft_fn_t fn = state.range(2) ? fam.reverse : fam.direct;
        // The outputs have their own arrays, so the source stays intact and each iteration
        // transforms the same data.
        std::vector<float> re(n), im(n), dr(n), di(n);
        fill(re, im);
        for (auto _ : state)
        {
            fn(dr.data(), di.data(), re.data(), im.data(), rank);
            benchmark::DoNotOptimize(dr.data());
            benchmark::DoNotOptimize(di.data());
        }
        per_point(state, n);
    }

    // In place, a forward and an inverse transform per iteration so that
    // the data keep their scale: family, rank.
    void BM_fft_in_place(benchmark::State &state)
    {
        const family_t &fam = FAMILIES[state.range(0)];
        if (!usable(state, fam))
            return;
        dsp::init();

        const size_t rank = size_t(state.range(1)), n = size_t(1) << rank;
        std::vector<float> re(n), im(n);
        fill(re, im);
        for (auto _ : state)
        {
            // The order matters: the inverse takes the spectrum the forward transform has just
            // left in the same arrays.
            fam.direct(re.data(), im.data(), re.data(), im.data(), rank);
            fam.reverse(re.data(), im.data(), re.data(), im.data(), rank);
            benchmark::DoNotOptimize(re.data());
            benchmark::DoNotOptimize(im.data());
        }
        // Both transforms count, so the figure is the mean of the two directions: rank 10 gives
        // 2048 points per iteration.
        per_point(state, 2 * n);
    }
}

BENCHMARK(BM_fft)->ArgNames({ "family", "rank", "inverse" })
    ->ArgsProduct({ { 0, 1 }, { 8, 9, 10, 11, 12, 13, 14, 15, 16 }, { 0, 1 } });
BENCHMARK(BM_fft_in_place)->ArgNames({ "family", "rank" })
    ->ArgsProduct({ { 0, 1 }, { 8, 10, 12, 14, 16 } });
