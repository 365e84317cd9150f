/*
 * Splits a signal into frequency bands with a chain of low-pass and high-pass pairs, lets a
 * handler work on each band, and sums the bands with their gains. init() allocates everything,
 * links bands and splits to each other and resets slope and handler, so those are set after it.
 * The slope, rate and frequency setters only mark splits as changed; reconfigure() must run before
 * process() or freq_chart() can follow them, while a gain counts at once. process() and
 * freq_chart() share the band buffers, so they must not run at the same time.
 */
#include <core/filters/crossover.h>

#include <new>
#include <stdlib.h>

#include <dsp/dsp.h>

namespace urx
{
    static constexpr size_t CHUNK_ALIGN  = 16; // samples
    static constexpr size_t CHART_ARRAYS = 2;  // work space of freq_chart, in chunks

    Crossover::Crossover()
    {
        bands_count = 0;
        buf_size    = 0;
        slope       = 1;
        sample_rate = 48000;
        bands       = nullptr;
        splits      = nullptr;
        data        = nullptr;
        handler     = nullptr;
    }

    Crossover::~Crossover()
    {
        destroy();
    }

    bool Crossover::init(size_t bands, size_t buffer_size)
    {
        destroy();

        // Without a band there is nothing to split into, and without a
        // chunk buffer no sample could pass.
        if ((bands == 0) || (buffer_size == 0))
            return false;

        // Rounds up to a multiple of 16, which keeps buf_size even for the halving in
        // freq_chart(): 100 becomes (100 + 15) & ~15 = 112.
        size_t chunk    = (buffer_size + CHUNK_ALIGN - 1) & ~(CHUNK_ALIGN - 1);
        size_t n_splits = bands - 1;

        this->bands = new (std::nothrow) band_t[bands];
        // A single band gives zero splits; new[] of zero elements still returns a non-null
        // pointer, so the check below holds.
        splits      = new (std::nothrow) splitpoint_t[n_splits];
        data        = static_cast<float *>(malloc((bands + CHART_ARRAYS) * chunk * sizeof(float)));
        if ((this->bands == nullptr) || (splits == nullptr) || (data == nullptr))
        {
            destroy();
            return false;
        }

        bands_count = bands;
        buf_size    = chunk;
        slope       = 1;
        handler     = nullptr;

        for (size_t i = 0; i < n_splits; ++i)
        {
            splitpoint_t *s = &splits[i];
            if ((!s->lpf.init(nullptr)) || (!s->hpf.init(nullptr)))
            {
                destroy();
                return false;
            }
            s->left    = &this->bands[i];
            s->right   = &this->bands[i + 1];
            s->freq    = 1.0f;
            s->changed = true;
        }

        // The first two chunks of data are set aside for freq_chart(); the band buffers follow.
        // With 3 bands and a chunk of 112 they start at 224, 336 and 448.
        float *buf = &data[CHART_ARRAYS * chunk];
        for (size_t i = 0; i < bands; ++i, buf += chunk)
        {
            band_t *b = &this->bands[i];
            b->start  = (i > 0) ? &splits[i - 1] : nullptr;
            b->end    = (i < n_splits) ? &splits[i] : nullptr;
            b->buffer = buf;
            b->gain   = 1.0f;
        }

        reconfigure();
        return true;
    }

    void Crossover::destroy()
    {
        free(data);
        data = nullptr;

        // The filters' destructors free their storage.
        delete[] splits;
        splits = nullptr;
        delete[] bands;
        bands       = nullptr;
        bands_count = 0;
    }

    void Crossover::set_slope(size_t slope)
    {
        this->slope = slope;
        // Written as i + 1 < bands_count because bands_count - 1 would wrap around when no band
        // exists.
        for (size_t i = 0; i + 1 < bands_count; ++i)
            splits[i].changed = true;
    }

    void Crossover::set_sample_rate(size_t sr)
    {
        if (sr == sample_rate)
            return;
        sample_rate = sr;
        for (size_t i = 0; i + 1 < bands_count; ++i)
            splits[i].changed = true;
    }

    bool Crossover::set_frequency(size_t split, float freq)
    {
        if (split + 1 >= bands_count)
            return false;
        splits[split].freq    = freq;
        splits[split].changed = true;
        return true;
    }

    bool Crossover::set_gain(size_t band, float gain)
    {
        if (band >= bands_count)
            return false;
        bands[band].gain = gain;
        return true;
    }

    void Crossover::reconfigure()
    {
        for (size_t i = 0; i + 1 < bands_count; ++i)
        {
            splitpoint_t *s = &splits[i];
            if (!s->changed)
                continue;

            filter_params_t fp;
            fp.type    = FILTER_LRX_LOWPASS;
            fp.freq    = s->freq;
            fp.freq2   = s->freq;
            fp.gain    = 1.0f;
            fp.slope   = slope;
            fp.quality = 0.0f;
            // update() only stores the limited parameters; the sections are rebuilt on the
            // filter's next process() or freq_chart(). A new frequency alone does not raise its
            // clear flag, a new slope does.
            s->lpf.update(sample_rate, &fp);

            fp.type = FILTER_LRX_HIGHPASS;
            s->hpf.update(sample_rate, &fp);

            s->changed = false;
        }
    }

    void Crossover::process(float *out, const float *in, size_t count)
    {
        // No split means no filtering, so the samples skip the chunk loop and a handler may
        // receive more than buf_size of them in one call.
        if (bands_count < 2)
        {
            if (bands_count == 0)
                return;
            if (handler != nullptr)
                handler->process(0, out, in, count);
            else if (out != nullptr)
                dsp::scale(out, in, bands[0].gain, count);
            return;
        }

        while (count > 0)
        {
            size_t k = (count < buf_size) ? count : buf_size;

            // Each split takes its low band and passes the rest upwards.
            const float *src = in;
            for (size_t i = 0; i + 1 < bands_count; ++i)
            {
                splitpoint_t *s = &splits[i];
                // The high-pass must run first: from the second split on, src is s->left->buffer,
                // which the low-pass then overwrites in place.
                s->hpf.process(s->right->buffer, src, k);
                s->lpf.process(s->left->buffer, src, k);
                src = s->right->buffer;
            }

            if (handler != nullptr)
            {
                for (size_t i = 0; i < bands_count; ++i)
                    handler->process(i, bands[i].buffer, bands[i].buffer, k);
            }

            if (out != nullptr)
            {
                // The input of this chunk has been read by now, so out may be the same array as
                // in.
                dsp::fill_zero(out, k);
                for (size_t i = 0; i < bands_count; ++i)
                    dsp::add_multiplied(out, bands[i].buffer, bands[i].gain, k);
                out += k;
            }

            in += k;
            count -= k;
        }
    }

    bool Crossover::freq_chart(float *re, float *im, const float *freqs, size_t count)
    {
        if (bands_count < 2)
        {
            dsp::fill(re, (bands_count > 0) ? bands[0].gain : 0.0f, count);
            dsp::fill_zero(im, count);
            return true;
        }

        dsp::fill_zero(re, count);
        dsp::fill_zero(im, count);

        // Each buffer is used as two halves, real part first, so one pass handles half a chunk: 56
        // points with buf_size 112.
        size_t half = buf_size >> 1;
        float *p_re = data;
        float *p_im = &data[half];

        while (count > 0)
        {
            size_t k = (count < half) ? count : half;

            // P: response of the chain up to the current split.
            dsp::fill_one(p_re, k);
            dsp::fill_zero(p_im, k);

            for (size_t i = 0; i + 1 < bands_count; ++i)
            {
                splitpoint_t *s    = &splits[i];
                float        *l_re = s->left->buffer;
                float        *l_im = &l_re[half];
                float        *r_re = s->right->buffer;
                float        *r_im = &r_re[half];

                // From the second split on, the left buffer holds the previous high-pass result,
                // which had to be copied to P before being overwritten here.
                s->lpf.freq_chart(l_re, l_im, freqs, k);
                dsp::complex_mul(l_re, l_im, l_re, l_im, p_re, p_im, k);
                s->hpf.freq_chart(r_re, r_im, freqs, k);
                dsp::complex_mul(r_re, r_im, r_re, r_im, p_re, p_im, k);
                dsp::copy(p_re, r_re, k);
                dsp::copy(p_im, r_im, k);
            }

            for (size_t i = 0; i < bands_count; ++i)
            {
                band_t *b = &bands[i];
                // For three bands the buffers now hold L0, H0*L1 and H0*H1, and their sum weighted
                // by gain is the response of the whole.
                dsp::add_multiplied(re, b->buffer, b->gain, k);
                dsp::add_multiplied(im, &b->buffer[half], b->gain, k);
            }

            re += k;
            im += k;
            freqs += k;
            count -= k;
        }

        return true;
    }
}
