#include <core/filters/filter.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <core/align.h>
#include <dsp/dsp.h>

namespace urx
{
    static constexpr size_t FLAG_REBUILD = 1 << 0;
    static constexpr size_t FLAG_CLEAR   = 1 << 1;

    // Codes below these bounds belong to the RLC and BWC families, the rest
    // up to FILTER_TYPE_LAST to LRX.
    static constexpr size_t RLC_LAST = FILTER_RLC_BANDPASS + FILTER_MATCHED;
    static constexpr size_t BWC_LAST = FILTER_BWC_BANDPASS + FILTER_MATCHED;

    static constexpr float  FREQ_MIN      = 10.0f;
    static constexpr float  FREQ_MAX      = 24000.0f;
    static constexpr float  NYQUIST_LIMIT = 0.49f; // of the sample rate
    static constexpr double CHART_LIMIT   = 0.499; // of the sample rate, bilinear charts

    Filter::Filter()
    {
        memset(&params, 0, sizeof(params));
        sample_rate   = 0;
        mode          = MODE_NONE;
        cascade_count = 0;
        cascades      = nullptr;
        active_bank   = &bank;
        cascade_data  = nullptr;
        flags         = FLAG_REBUILD | FLAG_CLEAR;
    }

    Filter::~Filter()
    {
        destroy();
    }

    bool Filter::init(FilterBank *bank)
    {
        if (bank == nullptr)
        {
            if (!this->bank.init(FILTER_CHAINS_MAX))
                return false;
            active_bank = &this->bank;
        }
        else
            active_bank = bank;

        if (cascade_data == nullptr)
        {
            cascade_data = static_cast<uint8_t *>(malloc(FILTER_CHAINS_MAX * sizeof(prototype_section_t) + 16));
            if (cascade_data == nullptr)
                return false;
            cascades = reinterpret_cast<prototype_section_t *>(ALIGN_PTR(cascade_data, 16));
        }

        filter_params_t fp;
        fp.type    = FILTER_OFF;
        fp.freq    = 1000.0f;
        fp.freq2   = 1000.0f;
        fp.gain    = 1.0f;
        fp.slope   = 1;
        fp.quality = 0.0f;
        update(48000, &fp);

        flags = FLAG_REBUILD | FLAG_CLEAR;
        return true;
    }

    void Filter::destroy()
    {
        free(cascade_data);
        cascade_data  = nullptr;
        cascades      = nullptr;
        cascade_count = 0;
        mode          = MODE_NONE;
        active_bank   = &bank;
    }

    // Limits a frequency to the audible range and, once the sample rate is
    // known, below its Nyquist frequency. Without a rate the frequency is
    // kept, so that it survives until a rate arrives.
    static float clamp_frequency(float f, size_t sample_rate)
    {
        if (f < FREQ_MIN)
            f = FREQ_MIN;
        else if (f > FREQ_MAX)
            f = FREQ_MAX;

        if (sample_rate > 0)
        {
            float limit = NYQUIST_LIMIT * float(sample_rate);
            if (f >= limit)
                f = limit;
        }
        return f;
    }

    void Filter::update(size_t sample_rate, const filter_params_t *params)
    {
        size_t old_type  = this->params.type;
        size_t old_slope = this->params.slope;

        this->sample_rate = sample_rate;
        mode              = MODE_NONE;
        this->params      = *params;

        filter_params_t *fp = &this->params;
        if (fp->slope < 1)
            fp->slope = 1;
        else if (fp->slope > FILTER_CHAINS_MAX)
            fp->slope = FILTER_CHAINS_MAX;
        fp->freq  = clamp_frequency(fp->freq, sample_rate);
        fp->freq2 = clamp_frequency(fp->freq2, sample_rate);

        flags |= FLAG_REBUILD;
        if ((fp->type != old_type) || (fp->slope != old_slope))
            flags |= FLAG_CLEAR;
    }

    void Filter::get_params(filter_params_t *params) const
    {
        if (params != nullptr)
            *params = this->params;
    }

    float Filter::bilinear_relative(float f1, float f2) const
    {
        double k = M_PI / double(sample_rate);
        return float(tan(k * f1) / tan(k * f2));
    }

    prototype_section_t *Filter::add_cascade()
    {
        // Past the last section the last one is reused, so a prototype that
        // asks for more sections than fit keeps the first ones intact.
        prototype_section_t *c = (cascade_count < FILTER_CHAINS_MAX) ?
            &cascades[cascade_count++] :
            &cascades[FILTER_CHAINS_MAX - 1];
        memset(c, 0, sizeof(*c));
        return c;
    }

    void Filter::rebuild()
    {
        bool own = (active_bank == &bank);
        if (own)
            bank.begin();

        cascade_count = 0;
        mode          = MODE_NONE;

        filter_params_t fp   = params;
        size_t          type = fp.type;

        // Without a sample rate no digital section can be designed: the
        // filter passes the signal through until it gets one.
        if ((type != FILTER_OFF) && (type <= FILTER_TYPE_LAST) && (sample_rate > 0))
        {
            bool   matched = (type & 1) == 0;
            size_t code    = (matched) ? type - FILTER_MATCHED : type;

            if (matched)
                fp.freq2 = fp.freq / fp.freq2;
            else
                fp.freq2 = bilinear_relative(fp.freq, fp.freq2);

            // The builders reset the mode for a code they do not know.
            mode = (matched) ? MODE_MATCHED : MODE_BILINEAR;
            if (code <= RLC_LAST)
                calc_rlc_filter(code, &fp);
            else if (code <= BWC_LAST)
                calc_bwc_filter(code, &fp);
            else
                calc_lrx_filter(code, &fp);

            if (mode == MODE_BILINEAR)
                bilinear_transform();
            else if (mode == MODE_MATCHED)
                matched_transform();
        }

        if (own)
            bank.end(flags & FLAG_CLEAR);
        flags = 0;
    }

    void Filter::process(float *out, const float *in, size_t samples)
    {
        if (flags & FLAG_REBUILD)
            rebuild();

        if (mode == MODE_NONE)
            dsp::copy(out, in, samples);
        else
            active_bank->process(out, in, samples);
    }

    bool Filter::impulse_response(float *out, size_t samples)
    {
        if (active_bank != &bank)
            return false;

        if (flags & FLAG_REBUILD)
            rebuild();
        bank.impulse_response(out, samples);
        return true;
    }

    void Filter::complex_transfer_calc(float *re, float *im, double x) const
    {
        double r  = 1.0;
        double i  = 0.0;
        double x2 = x * x;

        for (size_t j = 0; j < cascade_count; ++j)
        {
            const prototype_section_t *c = &cascades[j];

            double n_re = c->t[0] - c->t[2] * x2;
            double n_im = c->t[1] * x;
            double d_re = c->b[0] - c->b[2] * x2;
            double d_im = c->b[1] * x;

            // (n / d) = n * conj(d) / |d|^2
            double k    = 1.0 / (d_re * d_re + d_im * d_im);
            double s_re = (n_re * d_re + n_im * d_im) * k;
            double s_im = (n_im * d_re - n_re * d_im) * k;

            double t = r * s_re - i * s_im;
            i        = r * s_im + i * s_re;
            r        = t;
        }

        *re = float(r);
        *im = float(i);
    }

    void Filter::freq_chart(float *re, float *im, const float *freqs, size_t count)
    {
        // A pending rebuild would leave no sections to chart. Only the own
        // bank may be rebuilt here: a shared bank is rebuilt by its owner.
        if ((flags & FLAG_REBUILD) && (active_bank == &bank))
            rebuild();

        if (mode == MODE_BILINEAR)
        {
            double k   = M_PI / double(sample_rate);
            double nf  = 1.0 / tan(params.freq * k);
            double lim = CHART_LIMIT * double(sample_rate);

            for (size_t i = 0; i < count; ++i)
            {
                double f = (freqs[i] < lim) ? freqs[i] : lim;
                complex_transfer_calc(&re[i], &im[i], tan(f * k) * nf);
            }
        }
        else if (mode == MODE_MATCHED)
        {
            double nf = params.freq;
            for (size_t i = 0; i < count; ++i)
                complex_transfer_calc(&re[i], &im[i], freqs[i] / nf);
        }
        else
        {
            dsp::fill_one(re, count);
            dsp::fill_zero(im, count);
        }
    }
}
