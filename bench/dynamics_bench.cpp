// Cost per sample of the dynamics units on one channel: the sidechain level
// detector in each mode and the dynamics curve with its envelope.

#include <core/util/sidechain.h>
#include <dsp/dsp.h>
#include <plugins/dynamic_processor.h>

#include <benchmark/benchmark.h>

#include <math.h>
#include <vector>

using namespace urx;

namespace
{
    constexpr size_t BLOCK  = 4096;
    constexpr size_t SR     = 48000;

    // Noise whose level sweeps over 60 dB every 0.3 s, so that the envelope
    // crosses every dot and every attack and release zone.
    std::vector<float> moving_signal(size_t n, unsigned seed)
    {
        std::vector<float> x(n);
        unsigned r = seed;
        for (size_t i = 0; i < n; ++i)
        {
            r = r * 1664525u + 1013904223u;
            const float noise = float(int32_t(r)) * (1.0f / 2147483648.0f);
            const float db = -60.0f + 60.0f * (0.5f + 0.5f * sinf(float(i) * float(2.0 * M_PI / 14400.0)));
            x[i] = noise * powf(10.0f, db / 20.0f);
        }
        return x;
    }

    void set_ns_per_sample(benchmark::State &state, size_t samples_per_iteration)
    {
        state.counters["per_sample"] = benchmark::Counter(double(samples_per_iteration),
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    void configure(DynamicProcessor &p)
    {
        static const float dots[4][3] = {
            { 0.00398f, 0.00398f, 0.50118f }, { 0.01585f, 0.0125f, 0.50118f },
            { 0.0631f, 0.03f, 0.50118f }, { 0.25119f, 0.07f, 0.50118f } };
        p.set_sample_rate(SR);
        p.set_attack_time(0, 20.0f);
        p.set_release_time(0, 100.0f);
        for (size_t i = 0; i < 4; ++i)
        {
            p.set_dot(i, dots[i][0], dots[i][1], dots[i][2]);
            p.set_attack_level(i, dots[i][0]);
            p.set_attack_time(i + 1, 5.0f + 10.0f * float(i));
            p.set_release_level(i, dots[i][0]);
            p.set_release_time(i + 1, 50.0f + 50.0f * float(i));
        }
        p.set_in_ratio(1.5f);
        p.set_out_ratio(4.0f);
        p.update_settings();
    }

    void configure(Sidechain &sc, size_t mode)
    {
        sc.init(2, 250.0f);
        sc.set_sample_rate(SR);
        sc.set_stereo_mode(SC_PAIR_LEFT_RIGHT);
        sc.set_source(SC_FROM_MIDDLE);
        sc.set_mode(mode);
        sc.set_reactivity(10.0f);
        sc.set_gain(1.5f);
    }
}

// Envelope and gain factors of a 4096-sample block: the feed-forward path.
static void BM_DynamicProcessorBlock(benchmark::State &state)
{
    dsp::init();
    DynamicProcessor p;
    configure(p);
    // 16 blocks, so that the envelope sweeps the whole level range.
    std::vector<float> level = moving_signal(BLOCK * 16, 1);
    dsp::abs(&level[0], &level[0], level.size());
    std::vector<float> gain(BLOCK), env(BLOCK);
    dsp_context_t ctx;
    dsp::start(&ctx);
    size_t k = 0;
    for (auto _ : state)
    {
        p.process(&gain[0], &env[0], &level[(k++ & 15) * BLOCK], BLOCK);
        benchmark::DoNotOptimize(gain.data());
    }
    dsp::finish(&ctx);
    set_ns_per_sample(state, BLOCK);
}
BENCHMARK(BM_DynamicProcessorBlock);

// The curve's part of the block: one logarithm, up to four segments and one
// exponential per sample, over the envelope the block above produces.
static void BM_DynamicProcessorReduction(benchmark::State &state)
{
    dsp::init();
    DynamicProcessor p;
    configure(p);
    std::vector<float> level = moving_signal(BLOCK * 16, 2);
    dsp::abs(&level[0], &level[0], level.size());
    std::vector<float> env(level.size()), gain(level.size());
    p.process(&gain[0], &env[0], &level[0], level.size());
    dsp_context_t ctx;
    dsp::start(&ctx);
    size_t k = 0;
    for (auto _ : state)
    {
        const size_t off = (k++ & 15) * BLOCK;
        p.reduction(&gain[off], &env[off], BLOCK);
        benchmark::DoNotOptimize(gain.data());
    }
    dsp::finish(&ctx);
    set_ns_per_sample(state, BLOCK);
}
BENCHMARK(BM_DynamicProcessorReduction);

// One sample at a time: the feed-back path.
static void BM_DynamicProcessorSample(benchmark::State &state)
{
    dsp::init();
    DynamicProcessor p;
    configure(p);
    const std::vector<float> level = moving_signal(BLOCK, 3);
    float env = 0.0f;
    dsp_context_t ctx;
    dsp::start(&ctx);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (size_t i = 0; i < BLOCK; ++i)
            sum += p.process(&env, fabsf(level[i]));
        benchmark::DoNotOptimize(sum);
    }
    dsp::finish(&ctx);
    set_ns_per_sample(state, BLOCK);
}
BENCHMARK(BM_DynamicProcessorSample);

// Block form over a stereo pair, middle source, in each level mode.
static void BM_SidechainBlock(benchmark::State &state)
{
    dsp::init();
    Sidechain sc;
    configure(sc, size_t(state.range(0)));
    const std::vector<float> l = moving_signal(BLOCK, 4), r = moving_signal(BLOCK, 5);
    std::vector<float> out(BLOCK);
    const float *in[2] = { &l[0], &r[0] };
    dsp_context_t ctx;
    dsp::start(&ctx);
    for (auto _ : state)
    {
        sc.process(&out[0], in, BLOCK);
        benchmark::DoNotOptimize(out.data());
    }
    dsp::finish(&ctx);
    set_ns_per_sample(state, BLOCK);
}
BENCHMARK(BM_SidechainBlock)->ArgName("mode")->DenseRange(SC_LEVEL_PEAK, SC_LEVEL_UNIFORM);

// One-sample form, as the feed-back path calls it.
static void BM_SidechainSample(benchmark::State &state)
{
    dsp::init();
    Sidechain sc;
    configure(sc, size_t(state.range(0)));
    const std::vector<float> l = moving_signal(BLOCK, 6), r = moving_signal(BLOCK, 7);
    dsp_context_t ctx;
    dsp::start(&ctx);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (size_t i = 0; i < BLOCK; ++i)
        {
            const float in[2] = { l[i], r[i] };
            sum += sc.process(in);
        }
        benchmark::DoNotOptimize(sum);
    }
    dsp::finish(&ctx);
    set_ns_per_sample(state, BLOCK);
}
BENCHMARK(BM_SidechainSample)->ArgName("mode")->DenseRange(SC_LEVEL_PEAK, SC_LEVEL_UNIFORM);
