// The stereo variant as a host runs it: the built LADSPA and LV2 libraries
// loaded with dlopen, every port connected, run() at 16 to 4096 frames per
// call on a tone whose level swings between -40 and -6 dBFS, four dots, RMS
// detection; a second case with every attack and release zone enabled.
// After the runs a straight-line fit of the time per call over the block
// size gives the cost of a call (the intercept) and of a frame per channel
// (the slope over the channels).
//
// Instructions per call, which stay put on a shared machine, come from
// callgrind with the collection limited to the run callback:
//
//   valgrind --tool=callgrind --toggle-collect='urx::ladspa_run*'
//       plugin_library_bench --benchmark_filter='ladspa_stereo/16$'
//
// bench/library_instructions.sh runs each case with URX_BENCH_LOOPS set, so
// that the count holds whole loops of the programme in one instance.
//
// URX_BENCH_LADSPA and URX_BENCH_LV2 name other builds of the libraries,
// so that one binary measures an older build beside this one.

#include <benchmark/benchmark.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <plugins/plugin_factory.h>

#include "support/plugin_library_host.h"

using namespace urx;
using namespace urx::test;

namespace
{
    constexpr long   SR        = 48000;
    constexpr size_t MAX_BLOCK = 4096;
    constexpr size_t LENGTH    = SR * 2; // two seconds of programme, looped

    struct programme_t
    {
            std::vector<std::vector<float>> channels;

            explicit programme_t(size_t n):
                channels(n, std::vector<float>(LENGTH + MAX_BLOCK))
            {
                for (size_t c = 0; c < n; ++c)
                    for (size_t i = 0; i < LENGTH + MAX_BLOCK; ++i)
                    {
                        const float t  = float(i % LENGTH) / float(SR);
                        const float db = -23.0f + 17.0f * sinf(2.0f * float(M_PI) * 2.0f * t + float(c));
                        channels[c][i] = powf(10.0f, db / 20.0f) * sinf(2.0f * float(M_PI) * 300.0f * t + float(c));
                    }
            }
    };

    const char *library(PluginLibraryHost::format_t format)
    {
        const char *env = getenv((format == PluginLibraryHost::LADSPA) ? "URX_BENCH_LADSPA" : "URX_BENCH_LV2");
        if ((env != nullptr) && (env[0] != '\0'))
            return env;
        return (format == PluginLibraryHost::LADSPA) ? URX_LADSPA_LIBRARY : URX_LV2_LIBRARY;
    }

    void run(benchmark::State &state, PluginLibraryHost::format_t format, bool zones)
    {
        const size_t      block = size_t(state.range(0));
        const char       *path  = library(format);
        PluginLibraryHost host(format, path, *plugin_factories[VARIANT_dyna_processor_stereo].metadata, SR,
                               MAX_BLOCK, false);
        if (!host.ok())
        {
            state.SkipWithError(host.error().c_str());
            return;
        }
        for (const char *pe : { "pe0", "pe1", "pe2", "pe3" })
            host.set(pe, 1.0f);
        host.set("hlr", 4.0f);
        host.set("llr", 1.5f);
        host.set("scm", 1.0f);
        if (zones)
            for (const char *z : { "ae0", "ae1", "ae2", "ae3", "re0", "re1", "re2", "re3" })
                host.set(z, 1.0f);

        programme_t p(host.inputs());
        size_t      offset = 0;
        for (auto _ : state)
        {
            for (size_t c = 0; c < host.inputs(); ++c)
                host.connect_input(c, &p.channels[c][offset]);
            host.run(block);
            benchmark::DoNotOptimize(host.output(0));
            offset = (offset + block < LENGTH) ? offset + block : 0;
        }
        state.counters["ns_per_frame_channel"] = benchmark::Counter(
            double(block * host.outputs()),
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        state.counters["channels"] = double(host.outputs());
    }

    void blocks(benchmark::internal::Benchmark *b)
    {
        for (long n : { 16, 64, 256, 1024, 4096 })
            b->Arg(n);
    }

    // Collects the CPU time per call of every run for the fit.
    class FitReporter: public benchmark::ConsoleReporter
    {
        public:
            struct point_t
            {
                    double frames;
                    double ns;
                    double channels;
            };
            std::map<std::string, std::vector<point_t>> families;

            virtual void ReportRuns(const std::vector<Run> &runs) override
            {
                ConsoleReporter::ReportRuns(runs);
                for (const Run &r : runs)
                {
                    if ((r.error_occurred) || (r.run_type != Run::RT_Iteration) || (r.iterations == 0))
                        continue;
                    // The family and the frames per call, without the
                    // suffix a fixed iteration count adds to the name.
                    const std::string &family = r.run_name.function_name;
                    const std::string &frames = r.run_name.args;
                    auto               ch     = r.counters.find("channels");
                    if ((frames.empty()) || (ch == r.counters.end()))
                        continue;
                    const double ns = r.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
                    families[family].push_back({ std::stod(frames), ns, double(ch->second) });
                }
            }

            // Least squares of ns = per_call + per_frame * frames, each point
            // weighted by 1 / ns^2: their relative errors count alike, so
            // that the noise of the long blocks does not swamp the cost of
            // a call.
            void print_fits() const
            {
                printf("\n%-24s %14s %28s\n", "straight-line fit", "ns per call", "ns per frame per channel");
                for (const auto &f : families)
                {
                    const std::vector<point_t> &pts = f.second;
                    if (pts.size() < 2)
                        continue;
                    double sw = 0.0, sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
                    for (const point_t &p : pts)
                    {
                        const double w = 1.0 / (p.ns * p.ns);
                        sw += w;
                        sx += w * p.frames;
                        sy += w * p.ns;
                        sxx += w * p.frames * p.frames;
                        sxy += w * p.frames * p.ns;
                    }
                    const double per_frame = (sw * sxy - sx * sy) / (sw * sxx - sx * sx);
                    const double per_call  = (sy - per_frame * sx) / sw;
                    printf("%-24s %14.1f %28.3f\n", f.first.c_str(), per_call, per_frame / pts[0].channels);
                }
            }
    };
}

namespace
{
    // Calls that play the programme once at block frames per call.
    long calls_per_loop(long block)
    {
        return (long(LENGTH) + block - 1) / block;
    }

    // Every case, timed as long as the library's minimum time asks; with
    // URX_BENCH_LOOPS set, each block size runs exactly that many loops of
    // the programme in one instance instead, so that the instructions of
    // two counts differ only by the calls between them.
    void register_cases()
    {
        const char *env   = getenv("URX_BENCH_LOOPS");
        const long  loops = (env != nullptr) ? atol(env) : 0;
        struct case_t
        {
                const char                 *name;
                PluginLibraryHost::format_t format;
                bool                        zones;
        };
        static const case_t cases[] = {
            { "run/ladspa_stereo", PluginLibraryHost::LADSPA, false },
            { "run/lv2_stereo", PluginLibraryHost::LV2, false },
            { "run/ladspa_stereo_zones", PluginLibraryHost::LADSPA, true },
            { "run/lv2_stereo_zones", PluginLibraryHost::LV2, true },
        };
        for (const case_t &c : cases)
        {
            auto fn = [c](benchmark::State &state) { run(state, c.format, c.zones); };
            if (loops <= 0)
            {
                benchmark::RegisterBenchmark(c.name, fn)->Apply(blocks);
                continue;
            }
            for (long n : { 16, 64, 256, 1024, 4096 })
                benchmark::RegisterBenchmark(c.name, fn)->Arg(n)->Iterations(loops * calls_per_loop(n));
        }
    }
}

int main(int argc, char **argv)
{
    register_cases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FitReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_fits();
    benchmark::Shutdown();
    return 0;
}
