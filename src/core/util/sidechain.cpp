#include <core/util/sidechain.h>

#include <core/conversions.h>
#include <dsp/dsp.h>
#include <dsp/float_rounding.h>
#include <dsp/running_peak.h>

#include <float.h>
#include <math.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

        // Largest magnitude among the levels written, NaN when a NaN was
        // among them.
        using level_peak_t = dsp::running_peak_t;

        // RMS over a window, sample by sample: the running sum takes the
        // entering square and gives back the leaving one (p[i] leaves as
        // out[i] enters). Each magnitude goes to h[i] before p[i] is read,
        // as the history keeps it: p may reach into h when the window is
        // shorter than the block. Returns the sum after the last sample.
        // Inline at both uses, so that the level's largest stays in the
        // registers.
        template <bool PEAK>
        inline __attribute__((always_inline)) float rms_run(float *out, float *h, const float *p, size_t n, float acc, float fw, level_peak_t *peak)
        {
            size_t i = 0;
#if defined(__SSE2__)
            // The sum stays a chain of single additions, in order; the
            // squares, the divisions and the roots around it take four
            // samples at a time and overlap with the chain.
            __m128       a    = _mm_set_ss(acc);
            const __m128 w    = _mm_set1_ps(fw);
            const __m128 sign = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
            __m128       mx   = _mm_setzero_ps();
            __m128       sum  = _mm_setzero_ps();
            for (; i + 4 <= n; i += 4)
            {
                const __m128 x = _mm_loadu_ps(&out[i]);
                _mm_storeu_ps(&h[i], x);
                const __m128 q  = _mm_loadu_ps(&p[i]);
                const __m128 d  = _mm_sub_ps(_mm_mul_ps(x, x), _mm_mul_ps(q, q));
                const __m128 a0 = _mm_add_ss(a, d);
                const __m128 a1 = _mm_add_ss(a0, _mm_shuffle_ps(d, d, _MM_SHUFFLE(1, 1, 1, 1)));
                const __m128 a2 = _mm_add_ss(a1, _mm_movehl_ps(d, d));
                const __m128 a3 = _mm_add_ss(a2, _mm_shuffle_ps(d, d, _MM_SHUFFLE(3, 3, 3, 3)));
                a               = a3;
                const __m128 s  = _mm_movelh_ps(_mm_unpacklo_ps(a0, a1), _mm_unpacklo_ps(a2, a3));
                const __m128 r  = _mm_sqrt_ps(_mm_div_ps(s, w));
                const __m128 y  = _mm_andnot_ps(_mm_cmplt_ps(s, _mm_setzero_ps()), r);
                _mm_storeu_ps(&out[i], y);
                if (PEAK)
                {
                    // The sum of the magnitudes turns NaN only with a NaN.
                    const __m128 m = _mm_and_ps(y, sign);
                    sum            = _mm_add_ps(sum, m);
                    mx             = _mm_max_ps(mx, m);
                }
            }
            acc = _mm_cvtss_f32(a);
            if (PEAK && (i > 0))
            {
                const __m128 half = _mm_max_ps(mx, _mm_movehl_ps(mx, mx));
                peak->add(_mm_cvtss_f32(_mm_max_ss(half, _mm_shuffle_ps(half, half, _MM_SHUFFLE(1, 1, 1, 1)))));
                peak->nan = peak->nan || (_mm_movemask_ps(_mm_cmpunord_ps(sum, sum)) != 0);
            }
#endif
            for (; i < n; ++i)
            {
                const float x = out[i];
                h[i]          = x;
                acc           = as_float(acc + (x * x - p[i] * p[i]));
                out[i]        = (acc < 0.0f) ? 0.0f : sqrtf(acc / fw);
                if (PEAK)
                    peak->add(out[i]);
            }
            return acc;
        }
    }

    Sidechain::Sidechain()
    {
        reset();
        mid_side = false;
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
    }

    bool Sidechain::init(size_t channels, float max_reactivity)
    {
        if ((channels != 1) && (channels != 2))
            return false;
        reset();
        this->channels       = channels;
        this->max_reactivity = max_reactivity;
        return true;
    }

    bool Sidechain::set_sample_rate(size_t sr)
    {
        sample_rate = sr;
        dirty       = true;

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
    }

    void Sidechain::set_stereo_mode(sidechain_stereo_mode_t mode)
    {
        mid_side = (mode == SC_PAIR_MID_SIDE);
    }

    void Sidechain::set_source(size_t source)
    {
        this->source = source;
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
                acc = rms_run<PEAK>(out, h, p, count, acc, fw, &peak);
            else
                dsp::copy(h, out, count);
            history.extend(count);
            history.shift(count);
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
                acc = rms_run<PEAK>(out, history.tail(n), history.tail(w + n), n, acc, fw, &peak);

            history.shift(n);
            out += n;
            count -= n;
        }

        accumulator = acc;
        return (count == 0) ? peak.result() : NAN;
    }

    template <bool PEAK>
    float Sidechain::process_block(float *out, const float **in, size_t count)
    {
        if (dirty)
        {
            update_settings();
            dirty = false;
        }

        // Without a channel count or a history there is nothing to measure.
        if (((channels != 1) && (channels != 2)) || (history.head() == nullptr))
        {
            dsp::fill_zero(out, count);
            return NAN;
        }

        // The passes that make the magnitudes find their largest; with a
        // NaN among them the scan decides as it always did.
        float peak = select_source(out, in, count);
        if (gain != 1.0f)
            peak = dsp::scale_abs_max(out, out, gain, count);
        if (isnan(peak))
            peak = dsp::max(out, count);
        if (peak > MAX_MAGNITUDE)
            for (size_t i = 0; i < count; ++i)
                out[i] = limit_magnitude(out[i]);

        refresh += count;
        if (refresh >= REFRESH_PERIOD)
        {
            refresh_processing();
            refresh &= REFRESH_PERIOD - 1;
        }

        return estimate<PEAK>(out, count);
    }

    void Sidechain::process(float *out, const float **in, size_t count)
    {
        process_block<false>(out, in, count);
    }

    float Sidechain::process_peak(float *out, const float **in, size_t count)
    {
        return process_block<true>(out, in, count);
    }

    float Sidechain::process(const float *in)
    {
        if (dirty)
        {
            update_settings();
            dirty = false;
        }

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
