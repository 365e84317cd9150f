// Vector operations of every family this processor runs, on blocks that stay
// in the first-level cache (256 floats) and on blocks of 64 MiB per array,
// beyond any last-level cache. bytes_per_second counts every element read
// and written; the table at the end gives nanoseconds per element.

#include <dsp/avx/vector.h>
#include <dsp/cpu.h>
#include <dsp/dsp.h>
#include <dsp/native/vector.h>
#include <dsp/sse/vector.h>
#include <dsp/x86/vector.h>

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    // 1 KiB per array. arrays() also compares against this value to pick the set.
    constexpr size_t SMALL = 256;
    constexpr size_t LARGE = size_t(1) << 24;   // 64 MiB per array

    // The values index family_names, so both lists must keep the same order.
    enum family_t { NATIVE, X86, X86_CMOV, SSE, AVX_FMA3 };
    // These strings are the middle part of each benchmark name, the keys of the table cells and
    // its column headings. None may contain a slash, because the reporter splits names at slashes.
    const char *const family_names[] = { "native", "x86", "x86_cmov", "sse", "avx_fma3" };

    using run_t = void (*)(float *const *p, size_t n);

    // One operation of one family. Entries with the same op but different families end up in one
    // row of the final table.
    struct member_t
    {
        const char *op;
        family_t family;
        // An array updated in place counts twice: add reads two arrays and writes one of them
        // back, which makes 3.
        size_t streams;     // arrays read plus arrays written
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        run_t run;
    };

// Destination first, then source. The op token serves both as the printed name and as the function
// called in the family's namespace.
#define URX_COPY_LIKE(family, id, op) \
    { #op, id, 2, [](float *const *p, size_t n) { family::op(p[0], p[1], n); } }
// One array, read and written back, hence two streams. The next iteration works on the result of
// this one.
#define URX_IN_PLACE(family, id, op) \
    { #op, id, 2, [](float *const *p, size_t n) { family::op(p[0], n); } }
// DoNotOptimize uses the returned value; without it the compiler could drop a call whose result
// nobody reads.
#define URX_REDUCE(family, id, op) \
    { #op, id, 1, [](float *const *p, size_t n) { benchmark::DoNotOptimize(family::op(p[0], n)); } }
// Expands to a comma-separated list of entries with no comma at the end, so the table adds its
// own. The family's namespace must define every function named here, or the table does not
// compile.
#define URX_COMMON(family, id) \
    URX_COPY_LIKE(family, id, copy), URX_COPY_LIKE(family, id, move), URX_COPY_LIKE(family, id, copy_saturated), \
    URX_IN_PLACE(family, id, saturate), URX_IN_PLACE(family, id, reverse), \
    { "fill", id, 1, [](float *const *p, size_t n) { family::fill(p[0], 0.25f, n); } }, \
    URX_COPY_LIKE(family, id, normalize), \
    URX_REDUCE(family, id, min), URX_REDUCE(family, id, max), URX_REDUCE(family, id, abs_min), \
    URX_REDUCE(family, id, abs_max), \
    { "minmax", id, 1, [](float *const *p, size_t n) { float a, b; family::minmax(p[0], n, &a, &b); benchmark::DoNotOptimize(a + b); } }, \
    URX_REDUCE(family, id, h_sum), URX_REDUCE(family, id, h_sqr_sum), URX_REDUCE(family, id, h_abs_sum), \
    { "scale", id, 2, [](float *const *p, size_t n) { family::scale(p[0], p[1], 0.5f, n); } }, \
    { "multiply", id, 3, [](float *const *p, size_t n) { family::multiply(p[0], p[1], p[2], n); } }, \
    { "add_multiplied", id, 3, [](float *const *p, size_t n) { family::add_multiplied(p[0], p[1], 0.5f, n); } }, \
    { "sub_multiplied", id, 3, [](float *const *p, size_t n) { family::sub_multiplied(p[0], p[1], 0.5f, n); } }, \
    { "integrate", id, 3, [](float *const *p, size_t n) { family::integrate(p[0], p[1], 0.5f, n); } }, \
    { "mix", id, 3, [](float *const *p, size_t n) { family::mix(p[0], p[1], p[2], 0.5f, 0.25f, n); } }, \
    { "mix_add", id, 4, [](float *const *p, size_t n) { family::mix_add(p[0], p[1], p[2], 0.5f, 0.25f, n); } }, \
    { "convolve_single", id, 2, [](float *const *p, size_t n) { benchmark::DoNotOptimize(family::convolve_single(p[0], p[1], n)); } }, \
    { "convolve_16", id, 2, [](float *const *p, size_t n) { family::convolve(p[0], p[1], p[2], 16, n); } }, \
    { "lr_to_ms", id, 4, [](float *const *p, size_t n) { family::lr_to_ms(p[0], p[1], p[2], p[3], n); } }, \
    { "lr_to_mid", id, 3, [](float *const *p, size_t n) { family::lr_to_mid(p[0], p[1], p[2], n); } }, \
    { "lr_to_side", id, 3, [](float *const *p, size_t n) { family::lr_to_side(p[0], p[1], p[2], n); } }, \
    { "ms_to_lr", id, 4, [](float *const *p, size_t n) { family::ms_to_lr(p[0], p[1], p[2], p[3], n); } }, \
    { "ms_to_left", id, 3, [](float *const *p, size_t n) { family::ms_to_left(p[0], p[1], p[2], n); } }, \
    { "ms_to_right", id, 3, [](float *const *p, size_t n) { family::ms_to_right(p[0], p[1], p[2], n); } }, \
    { "axis_apply_log", id, 5, [](float *const *p, size_t n) { family::axis_apply_log(p[0], p[1], p[2], 1.0f, 0.5f, -0.5f, n); } }, \
    URX_COPY_LIKE(family, id, rgba32_to_bgra32)

    // Families that lack an operation simply have no entry for it, and the final table prints a
    // dash there. Entries must outlive the registered benchmarks, which keep pointers to them.
    const member_t members[] = {
        URX_COMMON(native, NATIVE),
        URX_COPY_LIKE(native, NATIVE, abs), URX_COPY_LIKE(native, NATIVE, avoid_denormals),
        { "add", NATIVE, 3, [](float *const *p, size_t n) { native::add(p[0], p[1], n); } },
        { "sub", NATIVE, 3, [](float *const *p, size_t n) { native::sub(p[0], p[1], n); } },
        { "accumulate", NATIVE, 3, [](float *const *p, size_t n) { native::accumulate(p[0], p[1], 0.5f, 0.25f, n); } },
        { "scalar_mul", NATIVE, 2, [](float *const *p, size_t n) { benchmark::DoNotOptimize(native::scalar_mul(p[0], p[1], n)); } },
        URX_REDUCE(native, NATIVE, min_index), URX_REDUCE(native, NATIVE, max_index),
        URX_REDUCE(native, NATIVE, abs_min_index), URX_REDUCE(native, NATIVE, abs_max_index),

        URX_COPY_LIKE(x86, X86, copy_saturated), URX_IN_PLACE(x86, X86, saturate),
        URX_COPY_LIKE(x86, X86, rgba32_to_bgra32),
        { "copy_saturated", X86_CMOV, 2, [](float *const *p, size_t n) { x86::copy_saturated_cmov(p[0], p[1], n); } },
        { "saturate", X86_CMOV, 2, [](float *const *p, size_t n) { x86::saturate_cmov(p[0], n); } },

        URX_COMMON(sse, SSE),

#if defined(__x86_64__)
        { "add_multiplied", AVX_FMA3, 3, [](float *const *p, size_t n) { avx::add_multiplied(p[0], p[1], 0.5f, n); } },
#endif
    };

    bool runs(family_t family)
    {
        const size_t options = dsp::enabled_options(dsp::detect_options(), dsp::host_cpu_probe());
        // True only when all the requested bits are set: asking for SSE and SSE2 fails if just one
        // of them is enabled.
        auto has = [options](size_t bits) { return (options & bits) == bits; };
        switch (family)
        {
            case X86_CMOV:  return has(dsp::CPU_OPTION_CMOV);
            case SSE:       return has(dsp::CPU_OPTION_SSE | dsp::CPU_OPTION_SSE2);
            case AVX_FMA3:  return has(dsp::CPU_OPTION_AVX | dsp::CPU_OPTION_FMA3);
            // NATIVE and X86 need no optional processor feature.
            default:        return true;
        }
    }

    // Four arrays of one size, touched once before timing so that page
    // faults stay out of it; values in [-1, 1] keep every operation finite.
    float *const *arrays(size_t n)
    {
        struct set_t
        {
            float *p[4];
            explicit set_t(size_t n)
            {
                // The fixed seed gives the same data in every run, and the four arrays take
                // successive stretches of one sequence, so they differ from each other.
                std::mt19937 rng(1);
                std::uniform_real_distribution<float> value(-1.0f, 1.0f);
                for (float *&a : p)
                {
                    // aligned_alloc expects a size that is a multiple of the alignment, so the
                    // byte count is rounded up to 64: 250 elements would need 266 * 4 = 1064 bytes
                    // and get 1088. The 16 spare floats leave room for the n + 15 outputs that a
                    // full convolution of n inputs with 16 taps spans.
                    a = static_cast<float *>(aligned_alloc(64, ((n + 16) * sizeof(float) + 63) & ~size_t(63)));
                    for (size_t i = 0; i < n + 16; ++i)
                        a[i] = value(rng);
                }
            }
        };
        // Both sets are built on the first call and kept until the process ends, so even a run of
        // small blocks allocates the four large arrays. Members share them, and each starts from
        // the data the previous one left.
        static set_t small(SMALL), large(LARGE);
        // Any size other than SMALL gets the large set, so n must not exceed LARGE.
        return (n == SMALL) ? small.p : large.p;
    }

    void run_member(benchmark::State &state, const member_t *m, size_t n)
    {
        // Fetched before the timing loop, because the first call fills the arrays.
        float *const *p = arrays(n);
        dsp_context_t ctx;
        dsp::start(&ctx);
        for (auto _ : state)
        {
            m->run(p, n);
            // Makes the compiler treat the written arrays as observed, so the stores cannot be
            // dropped.
            benchmark::ClobberMemory();
        }
        dsp::finish(&ctx);
        // A copy of 256 elements is 256 * 2 * 4 = 2048 bytes per iteration. Doubles keep the
        // product from wrapping where size_t has 32 bits: 2^24 elements times 256 iterations is
        // already 2^32.
        state.SetBytesProcessed(int64_t(double(n) * double(state.iterations()) * double(m->streams * sizeof(float))));
    }

    // The console report, and a table of ns per element by operation and
    // family at the end.
    class TableReporter: public benchmark::ConsoleReporter
    {
        public:
            // Colour only on a terminal, so redirected output carries no escape codes.
            TableReporter(): ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

            void ReportRuns(const std::vector<Run> &runs) override
            {
                for (const Run &run : runs)
                {
                    // With repetitions the median stands for the cell.
                    if ((run.run_type == Run::RT_Aggregate) && (run.aggregate_name != "median"))
                        continue;
                    const std::string name = run.run_name.str();
                    // Undoes the name built in main(): "copy/sse/256" has slashes at 4 and 8,
                    // which gives copy, sse and 256. stoull stops at the first character that is
                    // not a digit.
                    const size_t a = name.find('/'), b = name.find('/', a + 1);
                    const std::string op = name.substr(0, a), family = name.substr(a + 1, b - a - 1);
                    const size_t n = size_t(std::stoull(name.substr(b + 1)));
                    // The adjusted time is per iteration in the run's own unit. Dividing by the
                    // unit's multiplier gives seconds: 2 ms becomes 2 * 1e9 / 1e3 = 2,000,000 ns.
                    const double ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
                    // A later run with the same key overwrites the cell, which lets the median
                    // replace the single repetitions. 64 ns for 256 elements is stored as 0.25.
                    rows_[{op, n}][family] = ns / double(n);
                }
                ConsoleReporter::ReportRuns(runs);
            }

            void print_table() const
            {
                printf("\nns per element\n%-18s %9s", "operation", "elements");
                for (const char *f : family_names)
                    printf(" %9s", f);
                printf("\n");
                // The map is sorted by operation and then by size, so the small and large rows of
                // an operation are adjacent.
                for (const auto &row : rows_)
                {
                    printf("%-18s %9zu", row.first.first.c_str(), row.first.second);
                    for (const char *f : family_names)
                    {
                        // A missing cell means that the family has no such member, cannot run
                        // here, or was left out of this run.
                        const auto it = row.second.find(f);
                        if (it != row.second.end())
                            printf(" %9.3f", it->second);
                        else
                            printf(" %9s", "-");
                    }
                    printf("\n");
                }
            }

        private:
            std::map<std::pair<std::string, size_t>, std::map<std::string, double>> rows_;
    };
}

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize() removes the flags it knows; anything left over ends the program before a
    // benchmark is registered.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    dsp::init();
    for (size_t n : { SMALL, LARGE })
        for (const member_t &m : members)
        {
            // Skipped members are never registered, so an unsupported instruction set is not
            // called.
            if (!runs(m.family))
                continue;
            // ReportRuns() splits this name again, so the order operation, family, size and the
            // slashes must match there.
            const std::string name = std::string(m.op) + "/" + family_names[m.family] + "/" + std::to_string(n);
            benchmark::RegisterBenchmark(name.c_str(), run_member, &m, n);
        }

    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Only meaningful after the run, since the cells are filled while the benchmarks report.
    reporter.print_table();
    benchmark::Shutdown();
    return 0;
}
