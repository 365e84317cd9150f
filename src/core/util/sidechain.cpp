#include <core/util/sidechain.h>

#include <core/conversions.h>
#include <core/util/rms_runs.h>
#include <dsp/dsp.h>
#include <dsp/float_rounding.h>

#include <float.h>
#include <math.h>

namespace urx
{
    namespace
    {
        // 1 - 1/sqrt(2): a step into the follower reaches 1/sqrt(2) after one
        // time constant.
        constexpr float FOLLOWER_REMAINDER = 0.29289323f;

        // Samples between exact recomputations of the moving sums.
        constexpr size_t REFRESH_PERIOD = 4096;

        // The history holds four windows so that its live items move rarely.
        constexpr size_t MIN_HISTORY_WINDOW = 512;

        // Magnitudes above this (300 dB over full scale) are held at it. The
        // squares of a window of them still sum to a finite value (for
        // windows of over 10^8 samples), so a running sum never turns
        // infinite and then NaN when the infinity leaves the window.
        constexpr float MAX_MAGNITUDE = 1e15f;

        inline float limit_magnitude(float x)
        {
            return (x <= MAX_MAGNITUDE) ? x : MAX_MAGNITUDE;
        }

        // The running values are rounded to float (dsp::as_float) so that
        // the one-sample form and every block split give the same levels
        // in x87 code too.
        using dsp::as_float;

        using rms_runs::level_peak_t;
    }

    Sidechain::Sidechain()
    {
        mid_side = false;
        reset();
    }

    Sidechain::~Sidechain()
    {
        destroy();
    }

    void Sidechain::reset()
    {
        window         = 0;
        window_f       = 0.0f;
        reactivity     = 0.0f;
        tau            = 0.0f;
        accumulator    = 0.0f;
        source         = SC_FROM_MIDDLE;
        mode           = SC_LEVEL_RMS;
        sample_rate    = 0;
        refresh        = 0;
        channels       = 0;
        max_reactivity = 0.0f;
        gain           = 1.0f;
        dirty          = true;
        choose_run();
    }

    void Sidechain::choose_run()
    {
        // The history keeps its live length from one sample rate to the
        // next, so that a window it holds once it holds until then.
        mid_rms = (!dirty) && (channels == 2) && (!mid_side) && (source != SC_FROM_SIDE) && (source != SC_FROM_LEFT) &&
            (source != SC_FROM_RIGHT) && (mode == SC_LEVEL_RMS) && (window != 0) &&
            (history.tail(window) != nullptr);
    }

    bool Sidechain::init(size_t channels, float max_reactivity)
    {
        if ((channels != 1) && (channels != 2))
            return false;
        reset();
        this->channels       = channels;
        this->max_reactivity = max_reactivity;
        choose_run();
        return true;
    }

    bool Sidechain::set_sample_rate(size_t sr)
    {
        sample_rate = sr;
        dirty       = true;
        choose_run();

        const size_t gap  = size_t(millis_to_samples(float(sr), max_reactivity));
        const size_t size = (gap > MIN_HISTORY_WINDOW) ? gap : MIN_HISTORY_WINDOW;
        if (history.init(size * 4, gap))
            return true;

        // A history sized for the old rate may be shorter than a window at
        // the new one: drop it, so that processing does nothing rather than
        // read before its start.
        history.destroy();
        return false;
    }

    void Sidechain::set_reactivity(float ms)
    {
        // The top of the range is accepted: the reactivity port reaches it.
        // The form of the test also keeps a NaN out.
        if ((ms == reactivity) || (!(ms > 0.0f)) || (!(ms <= max_reactivity)))
            return;
        reactivity = ms;
        dirty      = true;
        choose_run();
    }

    void Sidechain::set_stereo_mode(sidechain_stereo_mode_t mode)
    {
        mid_side = (mode == SC_PAIR_MID_SIDE);
        choose_run();
    }

    void Sidechain::set_source(size_t source)
    {
        this->source = source;
        choose_run();
    }

    void Sidechain::set_mode(size_t mode)
    {
        if (this->mode == mode)
            return;
        accumulator = 0.0f;
        this->mode  = mode;
        // The restarted sum is rebuilt from the history by the next call,
        // not a refresh period later: until then the level would read 0.
        refresh = REFRESH_PERIOD;
        choose_run();
    }

    void Sidechain::set_gain(float gain)
    {
        this->gain = gain;
    }

    void Sidechain::update_settings()
    {
        window   = size_t(millis_to_samples(float(sample_rate), reactivity));
        window_f = float(window);
        tau      = 1.0f - expf(logf(FOLLOWER_REMAINDER) / float(window));
        refresh  = REFRESH_PERIOD;
        dirty    = false;
        choose_run();
    }

    void Sidechain::refresh_processing()
    {
        switch (mode)
        {
            case SC_LEVEL_PEAK:
                accumulator = 0.0f;
                break;
            case SC_LEVEL_RMS:
            case SC_LEVEL_UNIFORM:
            {
                const float *p = history.tail(window);
                if (p == nullptr)
                    break;
                accumulator = (mode == SC_LEVEL_RMS) ? dsp::h_sqr_sum(p, window) : dsp::h_abs_sum(p, window);
                break;
            }
            case SC_LEVEL_LOWPASS:
                // A sample that overflowed after the preamp would keep the
                // filter at NaN for good; this is its only way back.
                if (!isfinite(accumulator))
                    accumulator = 0.0f;
                break;
            default:
                break;
        }
    }

    // The block forms run once per block: inline into them, so that
    // their set-up shares one call.
    inline __attribute__((always_inline)) float Sidechain::select_source(float *out, const float **in, size_t count) const
    {
        if (channels == 1)
            return dsp::abs_and_max(out, in[0], count);

        const float *a = in[0];
        const float *b = in[1];
        if (mid_side)
        {
            switch (source)
            {
                case SC_FROM_SIDE: return dsp::abs_and_max(out, b, count);
                case SC_FROM_LEFT: dsp::ms_to_left(out, a, b, count); break;
                case SC_FROM_RIGHT: dsp::ms_to_right(out, a, b, count); break;
                default: return dsp::abs_and_max(out, a, count);
            }
        }
        else
        {
            switch (source)
            {
                case SC_FROM_SIDE: dsp::lr_to_side(out, a, b, count); break;
                case SC_FROM_LEFT: return dsp::abs_and_max(out, a, count);
                case SC_FROM_RIGHT: return dsp::abs_and_max(out, b, count);
                default: return dsp::abs_mid_max(out, a, b, count);
            }
        }
        return dsp::abs_and_max(out, out, count);
    }

    float Sidechain::select_source(const float *in) const
    {
        if (channels == 1)
            return fabsf(in[0]);

        const float a = in[0];
        const float b = in[1];
        if (mid_side)
        {
            switch (source)
            {
                case SC_FROM_SIDE: return fabsf(b);
                case SC_FROM_LEFT: return fabsf(a + b);
                case SC_FROM_RIGHT: return fabsf(a - b);
                default: return fabsf(a);
            }
        }
        switch (source)
        {
            case SC_FROM_SIDE: return fabsf((a - b) * 0.5f);
            case SC_FROM_LEFT: return fabsf(a);
            case SC_FROM_RIGHT: return fabsf(b);
            default: return fabsf((a + b) * 0.5f);
        }
    }

    template <bool PEAK>
    inline __attribute__((always_inline)) float Sidechain::estimate(float *out, size_t count)
    {
        const size_t m = mode;
        if ((m != SC_LEVEL_PEAK) && (m != SC_LEVEL_LOWPASS))
        {
            // The window means need a window; unknown modes pass the
            // magnitudes through without touching the history.
            if (((m != SC_LEVEL_RMS) && (m != SC_LEVEL_UNIFORM)) || (window == 0))
                return NAN;
        }

        const size_t w   = window;
        const float  fw  = window_f;
        const float  k   = tau;
        float        acc = accumulator;
        level_peak_t peak;
        // Only the RMS run finds the largest level on its way.
        peak.nan = (m != SC_LEVEL_RMS);

        // A block that fits in the history's free space, as nearly every
        // one does, enters it in the pass over the magnitudes instead of
        // a copy of its own. p[i] leaves the window as out[i] enters.
        float *h = history.reserve(count);
        if ((h != nullptr) && (history.tail(w) != nullptr))
        {
            const float *p = h - w;
            if (m == SC_LEVEL_LOWPASS)
            {
                for (size_t i = 0; i < count; ++i)
                {
                    h[i]   = out[i];
                    acc    = as_float(acc + (out[i] - acc) * k);
                    out[i] = (acc < 0.0f) ? 0.0f : acc;
                }
            }
            else if (m == SC_LEVEL_UNIFORM)
            {
                for (size_t i = 0; i < count; ++i)
                {
                    const float x = out[i];
                    h[i]          = x;
                    acc           = as_float(acc + (x - p[i]));
                    out[i]        = (acc < 0.0f) ? 0.0f : acc / fw;
                }
            }
            else if (m == SC_LEVEL_RMS)
                acc = rms_runs::from_magnitudes<PEAK>(out, h, p, count, acc, fw, &peak);
            else
                dsp::copy(h, out, count);
            history.slide(count);
            accumulator = acc;
            return peak.result();
        }

        while (count > 0)
        {
            const size_t n = history.append(out, count);
            if (n == 0)
                break;

            if (m == SC_LEVEL_LOWPASS)
            {
                for (size_t i = 0; i < n; ++i)
                {
                    acc    = as_float(acc + (out[i] - acc) * k);
                    out[i] = (acc < 0.0f) ? 0.0f : acc;
                }
            }
            else if (m == SC_LEVEL_UNIFORM)
            {
                // p[i] is the sample that leaves the window as out[i] enters.
                const float *p = history.tail(w + n);
                for (size_t i = 0; i < n; ++i)
                {
                    acc    = as_float(acc + (out[i] - p[i]));
                    out[i] = (acc < 0.0f) ? 0.0f : acc / fw;
                }
            }
            else if (m == SC_LEVEL_RMS)
                acc = rms_runs::from_magnitudes<PEAK>(out, history.tail(n), history.tail(w + n), n, acc, fw, &peak);

            history.shift(n);
            out += n;
            count -= n;
        }

        accumulator = acc;
        return (count == 0) ? peak.result() : NAN;
    }

    inline __attribute__((always_inline)) float Sidechain::magnitudes(float *out, const float **in, size_t count) const
    {
        const float peak = select_source(out, in, count);
        return (gain != 1.0f) ? dsp::scale_abs_max(out, out, gain, count) : peak;
    }

    template <bool PEAK>
    inline __attribute__((always_inline)) float Sidechain::levels(float *out, float peak, size_t count)
    {
        // The passes that made the magnitudes found their largest; with a
        // NaN among them the scan decides as it always did.
        if (isnan(peak))
            peak = dsp::max(out, count);
        if (peak > MAX_MAGNITUDE)
            for (size_t i = 0; i < count; ++i)
                out[i] = limit_magnitude(out[i]);
        return estimate<PEAK>(out, count);
    }

#if defined(__SSE2__)
    template <bool PEAK>
    inline __attribute__((always_inline)) bool Sidechain::mid_rms_block(float *out, const float **in, size_t count, float *h,
                                                                        float *level)
    {
        const rms_runs::mid_result_t r = rms_runs::from_mid<PEAK>(out, h, h - window, in[0], in[1], count, gain,
                                                                  MAX_MAGNITUDE, accumulator, window_f);
        if (!r.held)
            return false;
        history.slide(count);
        accumulator = r.acc;
        *level      = r.peak;
        return true;
    }

    template <bool PEAK>
    __attribute__((noinline)) float Sidechain::redo_from_history(float *out, const float *h, size_t count)
    {
        // The magnitudes as the separate passes would have made them, and
        // their largest as those passes find it.
        dsp::copy(out, h, count);
        level_peak_t m;
        for (size_t i = 0; i < count; ++i)
            m.add(out[i]);
        return levels<PEAK>(out, m.result(), count);
    }
#endif

    template <bool PEAK>
    __attribute__((noinline)) float Sidechain::process_block(float *out, const float **in, size_t count)
    {
        if (dirty)
            update_settings();

        // Without a channel count or a history there is nothing to measure.
        if (((channels != 1) && (channels != 2)) || (history.head() == nullptr))
        {
            dsp::fill_zero(out, count);
            return NAN;
        }

        // The exact recomputation reads the history before this block only.
        refresh += count;
        if (refresh >= REFRESH_PERIOD)
        {
            refresh_processing();
            refresh &= REFRESH_PERIOD - 1;
        }

#if defined(__SSE2__)
        // The middle of the pair in RMS mode, as the stereo processor runs
        // by default: one pass from the inputs to the levels, straight into
        // the history's free space, where every other case makes the
        // magnitudes first. Without SSE2 the separate passes serve.
        if (mid_rms)
        {
            float *h = history.reserve(count);
            if ((h != nullptr) && (history.tail(window) != nullptr))
            {
                float level;
                if (mid_rms_block<PEAK>(out, in, count, h, &level))
                    return level;
                return redo_from_history<PEAK>(out, h, count);
            }
        }
#endif

        return levels<PEAK>(out, magnitudes(out, in, count), count);
    }

    template <bool PEAK>
    inline __attribute__((always_inline)) float Sidechain::process_quick(float *out, const float **in, size_t count)
    {
#if defined(__SSE2__)
        // The mid/RMS run where nothing is to be done before it (settings,
        // a refresh, moving the history) takes no call, so that its blocks
        // need no registers saved.
        if (mid_rms && (refresh + count < REFRESH_PERIOD))
        {
            float *h = history.room(count);
            if (h != nullptr)
            {
                refresh += count;
                float level;
                if (mid_rms_block<PEAK>(out, in, count, h, &level))
                    return level;
                return redo_from_history<PEAK>(out, h, count);
            }
        }
#endif
        return process_block<PEAK>(out, in, count);
    }

    void Sidechain::process(float *out, const float **in, size_t count)
    {
        process_quick<false>(out, in, count);
    }

    float Sidechain::process_peak(float *out, const float **in, size_t count)
    {
        return process_quick<true>(out, in, count);
    }

    float Sidechain::process(const float *in)
    {
        if (dirty)
            update_settings();

        if (((channels != 1) && (channels != 2)) || (history.head() == nullptr))
            return 0.0f;

        const float s = limit_magnitude(as_float(as_float(select_source(in)) * gain));

        if (++refresh >= REFRESH_PERIOD)
        {
            refresh_processing();
            refresh &= REFRESH_PERIOD - 1;
        }

        switch (mode)
        {
            case SC_LEVEL_PEAK:
                history.append(s);
                history.shift();
                return s;

            case SC_LEVEL_LOWPASS:
            {
                history.append(s);
                history.shift();
                const float acc = as_float(accumulator + (s - accumulator) * tau);
                accumulator     = acc;
                return (acc < 0.0f) ? 0.0f : acc;
            }

            case SC_LEVEL_UNIFORM:
            case SC_LEVEL_RMS:
            {
                if (window == 0)
                    return s;
                history.append(s);
                const float old = history.last(window + 1);
                history.shift();
                const float fw = window_f;
                if (mode == SC_LEVEL_RMS)
                {
                    const float acc = as_float(accumulator + (s * s - old * old));
                    accumulator     = acc;
                    return (acc < 0.0f) ? 0.0f : sqrtf(acc / fw);
                }
                const float acc = as_float(accumulator + (s - old));
                accumulator     = acc;
                return (acc < 0.0f) ? 0.0f : acc / fw;
            }

            default:
                return s;
        }
    }

    void Sidechain::destroy()
    {
        history.destroy();
    }
}
