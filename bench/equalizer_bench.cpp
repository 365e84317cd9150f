/*
 * Times an eight-band equalizer on one 1024-sample block of noise, in two FIR modes at several
 * ranks and in IIR mode. Each benchmark passes its mode and rank to run(), which configures the
 * equalizer through setup(), processes one block untimed and then repeats the same block.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include <core/filters/equalizer.h>
#include <dsp/dsp.h>

namespace
{
    using namespace urx;

    constexpr size_t RATE   = 48000;
    constexpr size_t BLOCK  = 1024;     // samples per process call
    constexpr size_t BANDS  = 8;

    // Eight bells across the spectrum, two sections each.
    void setup(Equalizer *eq, size_t rank, equalizer_mode_t mode)
    {
        eq->init(BANDS, rank);
        eq->set_sample_rate(RATE);
        // Bands lie a factor of 2.2 apart: 60, 132, 290 Hz and so on up to about 14966 Hz. A ninth
        // would pass the 24 kHz limit of this sample rate.
        float freq = 60.0f;
        for (size_t i = 0; i < BANDS; ++i, freq *= 2.2f)
        {
            // Even bands get 0.5 and odd bands 2.0, so cuts and boosts alternate.
            filter_params_t p = { FILTER_BWC_BELL, freq, freq, (i & 1) ? 2.0f : 0.5f, 1, 0.5f };
            eq->set_params(i, &p);
        }
        eq->set_mode(mode);
    }

    void run(benchmark::State &state, equalizer_mode_t mode, size_t rank)
    {
        dsp::init();
        Equalizer eq;
        setup(&eq, rank, mode);

        std::mt19937 rng(1);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        std::vector<float> in(BLOCK), out(BLOCK);
        for (float &v : in)
            v = u(rng);

        dsp_context_t ctx;
        dsp::start(&ctx);
        eq.process(out.data(), in.data(), BLOCK);     // builds the kernel
        for (auto _ : state)
        {
            eq.process(out.data(), in.data(), BLOCK);
            benchmark::DoNotOptimize(out.data());
        }
        dsp::finish(&ctx);

        // The inverted rate gives seconds per sample.
        state.counters["per_sample"] = benchmark::Counter(double(BLOCK),
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(BLOCK));
    }

    void fir_spectrum(benchmark::State &state)  { run(state, EQ_MODE_FIR_SPECTRUM, size_t(state.range(0))); }
    void fir_impulse(benchmark::State &state)   { run(state, EQ_MODE_FIR_IMPULSE, size_t(state.range(0))); }
    // Registered without arguments, so the rank is fixed here.
    void iir(benchmark::State &state)           { run(state, EQ_MODE_IIR, 8); }
}

// Ranks 8, 10, 12 and 14.
BENCHMARK(fir_spectrum)->DenseRange(8, 14, 2);
BENCHMARK(fir_impulse)->DenseRange(8, 14, 2);
BENCHMARK(iir);
