// Cost per block of the library's processing units on one channel: the
// compressor, expander and gate gain computers, the delay line, the direct
// convolver and the sample player.

#include <core/dynamics/compressor.h>
#include <core/dynamics/expander.h>
#include <core/dynamics/gate.h>
#include <core/sampling/sample_player.h>
#include <core/util/convolver.h>
#include <core/util/delay.h>
#include <dsp/dsp.h>

#include <benchmark/benchmark.h>

#include <math.h>
#include <vector>

using namespace urx;

namespace
{
    // Frames handed to each process() call. The same constant scales SetItemsProcessed, so the
    // reported items per second are samples per second, whatever the unit.
    constexpr size_t BLOCK  = 1024;
    constexpr size_t SR     = 48000;

    // A level that sweeps over 60 dB, so that every curve region is visited.
    std::vector<float> sweeping_level(size_t n)
    {
        std::vector<float> x(n);
        // The inner term runs from 0 to 1, so the exponent runs from -3 to 0 and the level from
        // 0.001 to 1. One sweep takes 2π / 0.01, about 628 samples, so a block of 1024 holds a
        // little more than one and a half.
        for (size_t i = 0; i < n; ++i)
            x[i] = powf(10.0f, -3.0f + 3.0f * (0.5f + 0.5f * sinf(float(i) * 0.01f)));
        return x;
    }

    // Works for any unit with these setter names. The settings are alike for each unit, so the
    // timings compare on the same input.
    template <class Unit>
    void setup_gain_computer(Unit &u, bool upward)
    {
        u.set_threshold(0.1f);
        u.set_release_threshold(0.01f);
        u.set_attack(5.0f);
        u.set_release(50.0f);
        u.set_knee(0.5f);
        u.set_ratio(4.0f);
        u.set_sample_rate(SR);
        u.set_upward(upward);
        // Comes after all the setters and before the first process() call.
        u.update_settings();
    }

    template <class Unit>
    void BM_GainComputer(benchmark::State &state)
    {
        // Repeated in every benchmark, because a filter on the command line may run any one of
        // them alone.
        dsp::init();
        Unit u;
        setup_gain_computer(u, state.range(0) != 0);
        const std::vector<float> in = sweeping_level(BLOCK);
        std::vector<float> out(BLOCK), env(BLOCK);
        for (auto _: state)
        {
            // The unit lives across iterations and gets the same block each time, so only the
            // first iteration starts from a fresh unit.
            u.process(out.data(), env.data(), in.data(), BLOCK);
            benchmark::DoNotOptimize(out.data());
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * BLOCK);
    }

    void BM_Gate(benchmark::State &state)
    {
        dsp::init();
        Gate g;
        // The opening threshold is twice the closing one, about 6 dB apart. The input sweeps from
        // 0.001 to 1 and so crosses both in each direction.
        g.set_threshold(Gate::OPENING, 0.1f);
        g.set_zone(Gate::OPENING, 0.5f);
        g.set_threshold(Gate::CLOSING, 0.05f);
        g.set_zone(Gate::CLOSING, 0.5f);
        g.set_reduction(0.01f);
        g.set_attack(5.0f);
        g.set_release(50.0f);
        g.set_sample_rate(SR);
        g.update_settings();
        const std::vector<float> in = sweeping_level(BLOCK);
        std::vector<float> out(BLOCK);
        for (auto _: state)
        {
            g.process(out.data(), nullptr, in.data(), BLOCK);
            benchmark::DoNotOptimize(out.data());
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * BLOCK);
    }

    void BM_Delay(benchmark::State &state)
    {
        dsp::init();
        Delay d;
        d.init(size_t(state.range(0)));
        // The delay equals the length given to init(), so the benchmark argument sets both.
        d.set_delay(size_t(state.range(0)));
        const std::vector<float> in = sweeping_level(BLOCK);
        std::vector<float> out(BLOCK);
        for (auto _: state)
        {
            d.process(out.data(), in.data(), BLOCK);
            benchmark::DoNotOptimize(out.data());
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * BLOCK);
    }

    void BM_Convolver(benchmark::State &state)
    {
        dsp::init();
        std::vector<float> kernel(size_t(state.range(0)));
        // A decaying kernel with alternating signs: 1, -0.951, 0.905 and so on. At 256 taps the
        // last is still about 3e-6 in size, so no tap is zero.
        for (size_t i = 0; i < kernel.size(); ++i)
            kernel[i] = expf(-float(i) * 0.05f) * ((i & 1) ? -1.0f : 1.0f);
        Convolver c;
        c.init(kernel.data(), kernel.size());
        const std::vector<float> in = sweeping_level(BLOCK);
        std::vector<float> out(BLOCK);
        for (auto _: state)
        {
            c.process(out.data(), in.data(), BLOCK);
            benchmark::DoNotOptimize(out.data());
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * BLOCK);
    }

    void BM_SamplePlayer(benchmark::State &state)
    {
        // range(0) playbacks of one long sample, kept playing.
        dsp::init();
        const size_t voices = size_t(state.range(0));
        SamplePlayer sp;
        sp.init(1, voices);
        Sample *s = new Sample();
        // Ten seconds, 480000 frames, which is longer than the nine seconds after which the voices
        // are started again.
        s->init(1, SR * 10, SR * 10);
        for (size_t i = 0; i < s->length(); ++i)
            *s->getBuffer(0, i) = sinf(float(i) * 0.02f);
        sp.bind(0, s, true);
        std::vector<float> out(BLOCK);
        // Frames since the voices were last started; 0 makes the next iteration start them.
        size_t played = 0;
        for (auto _: state)
        {
            if (played == 0)
                for (size_t v = 0; v < voices; ++v)
                    sp.play(0, 0, 0.1f, ssize_t(v * 37));
            // Wraps before the sample can run out: played climbs to 421 * 1024 = 431104, and the
            // next step would reach 432128, past 432000, so it returns to 0. The play() calls are
            // thus timed once in 422 blocks.
            played = (played + BLOCK < SR * 9) ? played + BLOCK : 0;
            sp.process(out.data(), BLOCK);
            benchmark::DoNotOptimize(out.data());
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * BLOCK);
    }
}

// The argument is the upward flag: 0 off, 1 on.
BENCHMARK_TEMPLATE(BM_GainComputer, Compressor)->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_GainComputer, Expander)->Arg(0)->Arg(1);
BENCHMARK(BM_Gate);
// Two delays shorter than the block of 1024, one of them by a single sample, and one of almost 47
// blocks.
BENCHMARK(BM_Delay)->Arg(100)->Arg(1023)->Arg(48000);
BENCHMARK(BM_Convolver)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_SamplePlayer)->Arg(1)->Arg(16);
