/*
 * Computes smoothed amplitude spectra for several audio channels. process() slides input into a
 * channel's buffer of 2^rank samples and, once per step samples, compute_spectrum() windows and
 * transforms it and blends the magnitudes into the channel's amp array. get_spectrum() reads that
 * array, scaled by the envelope, at bin indices prepared by get_frequencies(). Most setters only
 * store a value and raise flags, which the next process() applies through reconfigure(). The FFT
 * work arrays are shared, so channels must be processed one after another, not in parallel.
 */
#include <core/util/analyzer.h>

#include <math.h>
#include <new>
#include <stdlib.h>

#include <core/checked_size.h>
#include <core/conversions.h>
#include <dsp/dsp.h>

namespace urx
{
    // Each bit marks derived data that a setter has made stale, so that reconfigure() rebuilds
    // just what is needed.
    static constexpr size_t FLAG_ENVELOPE = 1 << 0;
    static constexpr size_t FLAG_WINDOW   = 1 << 1;
    static constexpr size_t FLAG_CLEAR    = 1 << 2;
    static constexpr size_t FLAG_TAU      = 1 << 3;
    static constexpr size_t FLAG_PHASES   = 1 << 4;
    static constexpr size_t FLAG_ALL      = FLAG_ENVELOPE | FLAG_WINDOW | FLAG_CLEAR | FLAG_TAU | FLAG_PHASES;

    static constexpr size_t SHARED_ARRAYS = 6;  // signal re/im, FFT re/im, window, envelope
    static constexpr size_t RANK_MIN      = 2;  // the bin past the last one must still exist
    static constexpr size_t RANK_MAX      = 30; // the FFT's limit
    // This is 2^30, which a float holds exactly; the cap keeps the conversion of the step to
    // size_t in range.
    static constexpr float  STEP_MAX      = 1073741824.0f;

    Analyzer::Analyzer()
    {
        channels_count = 0;
        max_rank       = 0;
        rank           = 0;
        sample_rate    = 0;
        step           = 0;
        reactivity     = 0.0f;
        tau            = 1.0f;
        rate           = 1.0f;
        shift          = 1.0f;
        flags          = 0;
        envelope       = envelope::PINK_NOISE;
        window         = windows::HANN;
        active         = true;
        channels       = nullptr;
        data           = nullptr;
        sig_re         = nullptr;
        sig_im         = nullptr;
        fft_re         = nullptr;
        fft_im         = nullptr;
        v_window       = nullptr;
        v_envelope     = nullptr;
    }

    Analyzer::~Analyzer()
    {
        destroy();
    }

    bool Analyzer::init(size_t channels, size_t rank)
    {
        // Runs before the arguments are checked, so a refused init() leaves no data behind and
        // process() returns at once.
        destroy();

        if ((rank < RANK_MIN) || (rank > RANK_MAX))
            return false;

        // A 32-bit size_t cannot count the bytes of the largest ranks.
        size_t n = size_t(1) << rank;
        size_t arrays, floats, bytes;
        // Two arrays per channel plus the shared ones, n floats each: 2 channels at rank 10 need
        // 10 * 1024 floats, or 40960 bytes.
        if ((!size_mul(channels, 2, &arrays)) ||
            (!size_add(arrays, SHARED_ARRAYS, &arrays)) ||
            (!size_mul(arrays, n, &floats)) ||
            (!size_mul(floats, sizeof(float), &bytes)))
            return false;
        data = static_cast<float *>(malloc(bytes));
        if (data == nullptr)
            return false;

        this->channels = new (std::nothrow) channel_t[channels];
        if (this->channels == nullptr)
        {
            free(data);
            data = nullptr;
            return false;
        }

        channels_count = channels;
        max_rank       = rank;
        this->rank     = rank;
        // The zeros in sig_im are needed for good: nothing here writes to it again, and it serves
        // as the imaginary part of each real input.
        dsp::fill_zero(data, floats);

        sig_re     = data;
        sig_im     = sig_re + n;
        fft_re     = sig_im + n;
        fft_im     = fft_re + n;
        v_window   = fft_im + n;
        v_envelope = v_window + n;

        // The channels follow the shared arrays, each with its input buffer first and its
        // amplitudes right behind.
        float *ptr = v_envelope + n;
        for (size_t i = 0; i < channels; ++i)
        {
            channel_t *c = &this->channels[i];
            c->buffer    = ptr;
            c->amp       = ptr + n;
            c->counter   = 0;
            c->freeze    = false;
            c->active    = true;
            ptr += 2 * n;
        }

        flags = FLAG_ALL;
        return true;
    }

    void Analyzer::destroy()
    {
        delete[] channels;
        channels       = nullptr;
        channels_count = 0;

        free(data);
        data       = nullptr;
        sig_re     = nullptr;
        sig_im     = nullptr;
        fft_re     = nullptr;
        fft_im     = nullptr;
        v_window   = nullptr;
        v_envelope = nullptr;
    }

    void Analyzer::set_sample_rate(size_t sr)
    {
        if (sr == sample_rate)
            return;
        sample_rate = sr;
        flags |= FLAG_TAU;
    }

    void Analyzer::set_rate(float rate)
    {
        if (rate == this->rate)
            return;
        this->rate = rate;
        flags |= FLAG_TAU;
    }

    void Analyzer::set_reactivity(float reactivity)
    {
        if (reactivity == this->reactivity)
            return;
        this->reactivity = reactivity;
        flags |= FLAG_TAU;
    }

    void Analyzer::set_shift(float shift)
    {
        if (shift == this->shift)
            return;
        this->shift = shift;
        // The shift is folded into the envelope array, so a new shift means building that array
        // again.
        flags |= FLAG_ENVELOPE;
    }

    void Analyzer::set_envelope(envelope::envelope_t envelope)
    {
        if (envelope == this->envelope)
            return;
        this->envelope = envelope;
        flags |= FLAG_ENVELOPE;
    }

    void Analyzer::set_window(windows::window_t window)
    {
        if (window == this->window)
            return;
        this->window = window;
        flags |= FLAG_WINDOW;
    }

    bool Analyzer::set_rank(size_t rank)
    {
        // The arrays were sized for max_rank, so a rank up to that fits without a new allocation.
        if ((rank < RANK_MIN) || (rank > max_rank))
            return false;
        if (rank == this->rank)
            return true;
        this->rank = rank;
        // Old amplitudes belong to bins of another width and must go. The step does not depend on
        // the rank, so tau stays valid.
        flags |= FLAG_ENVELOPE | FLAG_WINDOW | FLAG_CLEAR | FLAG_PHASES;
        return true;
    }

    void Analyzer::set_activity(bool active)
    {
        // Looked up anew for each spectrum, so no flag is needed.
        this->active = active;
    }

    bool Analyzer::freeze_channel(size_t channel, bool freeze)
    {
        if (channel >= channels_count)
            return false;
        channels[channel].freeze = freeze;
        return true;
    }

    bool Analyzer::enable_channel(size_t channel, bool enable)
    {
        if (channel >= channels_count)
            return false;
        channels[channel].active = enable;
        return true;
    }

    void Analyzer::reconfigure()
    {
        size_t n = size_t(1) << rank;

        // A step below one sample (no sample rate, or a rate above it)
        // stops the analysis instead of spinning on spectra.
        float s = float(sample_rate) / rate;
        // At 48000 Hz and a rate of 20 spectra per second the step is 2400 samples. The negated
        // comparison also catches the NaN of 0 / 0.
        if (!(s >= 1.0f))
            step = 0;
        else
            step = (s < STEP_MAX) ? size_t(s) : size_t(STEP_MAX);

        if (flags & FLAG_ENVELOPE)
        {
            envelope::reverse_noise(v_envelope, n, envelope);
            // Shift and 1/n are multiplied in once here, which leaves get_spectrum() a single
            // multiplication per bin.
            dsp::scale(v_envelope, v_envelope, shift / float(n), n);
        }
        if (flags & FLAG_CLEAR)
        {
            for (size_t i = 0; i < channels_count; ++i)
                dsp::fill_zero(channels[i].amp, n);
        }
        if (flags & FLAG_WINDOW)
            windows::window(v_window, n, window);
        // With a step of 0 tau is left as it is although the flag gets cleared. That loses
        // nothing: only a new sample rate or rate can bring the step back, and both raise the flag
        // again.
        if ((flags & FLAG_TAU) && (step > 0))
        {
            // Spectra within the reactivity time; a step is followed to
            // 1/sqrt(2) of its size after that many spectra.
            float frames = seconds_to_samples(float(sample_rate) / float(step), reactivity);
            // With 4 frames tau is about 0.264: after 4 spectra (1 - tau)^4 = 0.293 of the old
            // value remains, so 0.707 of the step is reached. Zero frames give 1, and each
            // spectrum replaces the last.
            tau          = (frames > 0.0f) ? 1.0f - expf(logf(0.29289323f) / frames) : 1.0f;
        }
        if (flags & FLAG_PHASES)
        {
            // Staggered channels spread their FFTs over different blocks.
            size_t phase = (channels_count > 0) ? (n / channels_count) & ~size_t(3) : 0;
            // With n = 1024 and 3 channels the phase is 341 rounded down to 340, so the counters
            // start at 0, 340 and 680.
            for (size_t i = 0; i < channels_count; ++i)
                channels[i].counter = i * phase;
        }

        flags = 0;
    }

    void Analyzer::compute_spectrum(channel_t *c)
    {
        // A frozen channel keeps its last spectrum even while disabled; one that is disabled but
        // not frozen is zeroed below.
        if (c->freeze)
            return;

        size_t n = size_t(1) << rank;
        if ((active) && (c->active))
        {
            // The spectrum of a real signal is symmetric, so bins 0 to n/2 carry all of it: 513
            // bins for n = 1024.
            size_t bins = (n >> 1) + 1;
            dsp::multiply(sig_re, c->buffer, v_window, n);
            dsp::direct_fft(fft_re, fft_im, sig_re, sig_im, rank);
            dsp::combine_fft(fft_re, fft_im, fft_re, fft_im, rank);
            dsp::complex_mod(fft_re, fft_re, fft_im, bins);
            // The new spectrum enters with weight tau and the old one keeps the rest, in place.
            dsp::mix(c->amp, c->amp, fft_re, 1.0f - tau, tau, bins);
        }
        else
            dsp::fill_zero(c->amp, n);
    }

    void Analyzer::process(size_t channel, const float *in, size_t samples)
    {
        if ((data == nullptr) || (channel >= channels_count))
            return;
        // Must come before step and rank are used below, since a setter may have changed what they
        // depend on.
        if (flags != 0)
            reconfigure();
        if (step == 0)
            return;

        channel_t *c = &channels[channel];
        size_t     n = size_t(1) << rank;

        while (samples > 0)
        {
            // The counter can hold several steps after the phases are set or the step shrinks. The
            // loop returns here until it is below step, as otherwise step - c->counter would wrap
            // around. A step completed by the last samples of a call is analysed at the start of
            // the next one.
            if (c->counter >= step)
            {
                compute_spectrum(c);
                c->counter -= step;
                continue;
            }

            size_t k = step - c->counter;
            if (k > samples)
                k = samples;

            // More input than the buffer holds: only the newest n samples stay.
            if (k >= n)
                dsp::copy(c->buffer, &in[k - n], n);
            else
            {
                // Drops the k oldest samples and closes up the rest. Source and target may
                // overlap, hence a move and not a copy.
                dsp::move(c->buffer, &c->buffer[k], n - k);
                dsp::copy(&c->buffer[n - k], in, k);
            }

            c->counter += k;
            in += k;
            samples -= k;
        }
    }

    bool Analyzer::get_spectrum(size_t channel, float *out, const uint32_t *idx, size_t count)
    {
        if ((data == nullptr) || (channel >= channels_count))
            return false;

        // Setter changes to the envelope show up here only after the next process() call.
        const float *amp = channels[channel].amp;
        for (size_t i = 0; i < count; ++i)
        {
            // The indices are not checked and must be below 2^rank. They stand for the frequencies
            // of the rank they were made with, so set_rank() calls for new ones.
            uint32_t j = idx[i];
            out[i]     = v_envelope[j] * amp[j];
        }
        return true;
    }

    void Analyzer::get_frequencies(float *frq, uint32_t *idx, float start, float stop, size_t count)
    {
        size_t n     = size_t(1) << rank;
        float  k     = float(n) / float(sample_rate);
        // One past the last bin that compute_spectrum() mixes, 513 for n = 1024: its amplitude
        // stays 0, so frequencies beyond the spectrum read as silence.
        float  last  = float((n >> 1) + 1);
        // Spaces the points evenly on a logarithmic scale: 20 to 20000 with 4 points gives 20,
        // 200, 2000 and 20000. A single point sits at start.
        float  delta = (count > 1) ? logf(stop / start) / float(count - 1) : 0.0f;

        for (size_t i = 0; i < count; ++i)
        {
            float f = start * expf(float(i) * delta);
            float b = floorf(k * f);
            if (!(b < last)) // also a missing sample rate (infinite k)
                b = last;
            else if (b < 0.0f)
                b = 0.0f;
            frq[i] = f;
            idx[i] = uint32_t(b);
        }
    }
}
