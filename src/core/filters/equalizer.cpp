/*
 * Runs a set of filters as one equalizer, either as a cascade of IIR sections in a shared bank or
 * as a linear-phase FIR kernel derived from the same filters. Setters store values and raise
 * flags; the next process() sees them and calls reconfigure(), which rebuilds the bank, the kernel
 * and the latency, so several changes between two calls cost one rebuild. In the FIR modes
 * fir_process() collects blocks of fir_size samples and convolves them through the FFT. The work
 * arrays lie in one allocation, and process() copies input to output while there is none.
 */
#include <core/filters/equalizer.h>

#include <new>
#include <stdlib.h>

#include <core/checked_size.h>
#include <core/util/windows.h>
#include <dsp/dsp.h>

namespace urx
{
    static constexpr size_t FLAG_RECONFIGURE = 1 << 0;
    static constexpr size_t FLAG_CLEAR       = 1 << 1;
    static constexpr size_t WORK_ARRAYS      = 6; // of 2N floats each
    // The kernel's spectrum has 2^(rank + 1) points, and the FFT takes
    // ranks up to 30.
    static constexpr size_t FIR_RANK_LIMIT = 29;

    Equalizer::Equalizer()
    {
        filters      = nullptr;
        filter_count = 0;
        sample_rate  = 0;
        fir_size     = 0;
        fir_rank     = 0;
        latency      = 0;
        buffer_fill  = 0;
        mode         = EQ_MODE_COPY;
        fft_re       = nullptr;
        fft_im       = nullptr;
        conv_re      = nullptr;
        conv_im      = nullptr;
        buffer       = nullptr;
        temp         = nullptr;
        data         = nullptr;
        flags        = FLAG_RECONFIGURE | FLAG_CLEAR;
    }

    Equalizer::~Equalizer()
    {
        destroy();
    }

    bool Equalizer::init(size_t filters, size_t rank)
    {
        destroy();

        if (rank > FIR_RANK_LIMIT)
            return false;
        // Reserves room for the worst case, in which every filter uses FILTER_CHAINS_MAX sections
        // of the shared bank.
        if (!bank.init(filters * FILTER_CHAINS_MAX))
            return false;
        // Zero differs from a real rate, so the first set_sample_rate() passes its equality check
        // and updates the filters.
        sample_rate = 0;

        this->filters = new (std::nothrow) Filter[filters];
        if (this->filters == nullptr)
        {
            destroy();
            return false;
        }
        filter_count = filters;

        fir_rank = rank;
        fir_size = size_t(1) << rank;
        // A 32-bit size_t cannot count the bytes of the largest ranks.
        size_t n2 = fir_size * 2;
        size_t floats, bytes;
        // For rank 10, n2 is 2048, floats 12288 and the block 49152 bytes with 4-byte floats.
        if ((!size_mul(n2, WORK_ARRAYS, &floats)) || (!size_mul(floats, sizeof(float), &bytes)))
        {
            destroy();
            return false;
        }
        data = static_cast<float *>(malloc(bytes));
        if (data == nullptr)
        {
            destroy();
            return false;
        }
        dsp::fill_zero(data, floats);

        fft_re  = data;
        fft_im  = fft_re + n2;
        conv_re = fft_im + n2;
        conv_im = conv_re + n2;
        buffer  = conv_im + n2;
        temp    = buffer + n2;

        for (size_t i = 0; i < filter_count; ++i)
        {
            if (!this->filters[i].init(&bank))
            {
                destroy();
                return false;
            }
        }

        latency     = 0;
        buffer_fill = 0;
        flags       = FLAG_RECONFIGURE | FLAG_CLEAR;
        return true;
    }

    void Equalizer::destroy()
    {
        if (filters != nullptr)
        {
            for (size_t i = 0; i < filter_count; ++i)
                filters[i].destroy();
            delete[] filters;
            filters = nullptr;
        }
        filter_count = 0;

        free(data);
        data    = nullptr;
        fft_re  = nullptr;
        fft_im  = nullptr;
        conv_re = nullptr;
        conv_im = nullptr;
        buffer  = nullptr;
        temp    = nullptr;

        bank.destroy();
    }

    void Equalizer::set_sample_rate(size_t sr)
    {
        if (sr == sample_rate)
            return;

        sample_rate = sr;
        for (size_t i = 0; i < filter_count; ++i)
        {
            filter_params_t fp;
            // Each filter gets its own parameters back, so that update() can limit the frequencies
            // to the new rate.
            filters[i].get_params(&fp);
            filters[i].update(sample_rate, &fp);
        }
        flags |= FLAG_RECONFIGURE;
    }

    bool Equalizer::set_params(size_t index, const filter_params_t *p)
    {
        if (index >= filter_count)
            return false;
        filters[index].update(sample_rate, p);
        flags |= FLAG_RECONFIGURE;
        return true;
    }

    bool Equalizer::get_params(size_t index, filter_params_t *p) const
    {
        if (index >= filter_count)
            return false;
        // These are the values after update() limited them, so slope and frequencies may differ
        // from those passed to set_params().
        filters[index].get_params(p);
        return true;
    }

    void Equalizer::set_mode(equalizer_mode_t mode)
    {
        if (mode == this->mode)
            return;
        this->mode = mode;
        flags |= FLAG_RECONFIGURE | FLAG_CLEAR;
    }

    bool Equalizer::freq_chart(size_t index, float *re, float *im, const float *freqs, size_t count)
    {
        if (index >= filter_count)
            return false;
        filters[index].freq_chart(re, im, freqs, count);
        return true;
    }

    void Equalizer::reconfigure()
    {
        bank.begin();
        // With a shared bank, rebuild() leaves begin() and end() to this method. It must come
        // before build_fir_kernel(), since a filter with a pending update charts as unity.
        for (size_t i = 0; i < filter_count; ++i)
            filters[i].rebuild();
        bank.end(flags & FLAG_CLEAR);
        flags = 0;

        if (mode == EQ_MODE_IIR)
        {
            latency = 0;
            return;
        }

        build_fir_kernel();

        // The input waits one block for its convolution, and the kernel's
        // peak sits half a block into it.
        latency = (mode == EQ_MODE_COPY) ? 0 : fir_size + fir_size / 2;
    }

    void Equalizer::build_fir_kernel()
    {
        size_t n = fir_size;
        size_t h = n >> 1;

        // fft_re holds the input collected so far; it is the work space here.
        dsp::copy(temp, fft_re, n * 2);
        dsp::fill_one(conv_re, n);

        if (mode == EQ_MODE_FIR_IMPULSE)
        {
            // Magnitude of the IIR cascade's impulse response, faded out by
            // the falling half of a window twice as long.
            windows::window(conv_im, n * 2, windows::BLACKMAN_NUTTALL);
            bank.impulse_response(fft_re, n);
            dsp::fill_zero(fft_im, n);
            dsp::multiply(fft_re, fft_re, &conv_im[n], n);
            dsp::direct_fft(fft_re, fft_im, fft_re, fft_im, fir_rank);
            dsp::complex_mod(fft_re, fft_re, fft_im, n);
            dsp::multiply(conv_re, conv_re, fft_re, n);
        }
        else if (mode == EQ_MODE_FIR_SPECTRUM)
        {
            // Spacing of the N bins in Hz: 48000 / 1024 = 46.875, so bin h = 512 lies at 24000.
            // conv_im serves as the frequency list until it is cleared below.
            float k = float(sample_rate) / float(n);
            for (size_t i = 0; i <= h; ++i)
                conv_im[i] = float(i) * k;

            for (size_t i = 0; i < filter_count; ++i)
            {
                Filter *f = &filters[i];
                if (f->inactive())
                    continue;
                f->freq_chart(fft_re, fft_im, conv_im, h + 1);
                dsp::complex_mod(fft_re, fft_re, fft_im, h + 1);
                dsp::multiply(conv_re, conv_re, fft_re, h + 1);
            }
            // A real kernel needs a symmetric spectrum; bins 0 and h have no partner. With n = 8,
            // bins 1, 2, 3 go to 7, 6, 5.
            for (size_t i = 1; i < h; ++i)
                conv_re[n - i] = conv_re[i];
        }

        // Zero-phase kernel with its peak at index 0, turned by half a block
        // so that the peak sits at h.
        dsp::fill_zero(conv_im, n);
        dsp::reverse_fft(fft_re, fft_im, conv_re, conv_im, fir_rank);
        // A real, symmetric spectrum gives a real result, so fft_im carries nothing and can take
        // the turned copy. With n = 8, samples 4..7 come first, then 0..3.
        dsp::copy(fft_im, &fft_re[h], n - h);
        dsp::copy(&fft_im[n - h], fft_re, h);

        windows::window(conv_im, n, windows::BLACKMAN_NUTTALL);
        dsp::multiply(fft_re, fft_im, conv_im, n);
        // Padding to 2N leaves room for the N + N - 1 samples of a block's convolution; without it
        // the end would wrap onto the start.
        dsp::fill_zero(&fft_re[n], n);
        dsp::fill_zero(fft_im, n * 2);

        dsp::direct_fft(conv_re, conv_im, fft_re, fft_im, fir_rank + 1);
        // fft_im needs no restoring, since fir_process() clears it before each transform. With
        // fft_re back, a parameter change in mid-block loses no input.
        dsp::copy(fft_re, temp, n * 2);
    }

    void Equalizer::fir_process(float *out, const float *in, size_t samples)
    {
        size_t n = fir_size;

        while (samples > 0)
        {
            // A full block waits until another sample arrives, so a call that ends exactly at the
            // block border leaves the convolution to the next one.
            if (buffer_fill >= n)
            {
                // Overlap-add: convolve the collected block, add the tail of
                // the previous one, keep the new tail.
                dsp::fill_zero(&fft_re[n], n);
                dsp::fill_zero(fft_im, n * 2);
                dsp::direct_fft(fft_re, fft_im, fft_re, fft_im, fir_rank + 1);
                dsp::complex_mul(fft_re, fft_im, fft_re, fft_im, conv_re, conv_im, n * 2);
                dsp::reverse_fft(fft_re, fft_im, fft_re, fft_im, fir_rank + 1);
                // buffer holds N output samples followed by the N-sample tail; the copy of 2N
                // replaces both, so the old tail must be added first.
                dsp::add(fft_re, &buffer[n], n);
                dsp::copy(buffer, fft_re, n * 2);
                buffer_fill = 0;
            }

            // buffer_fill is the position in both the input block and the finished output. With N
            // = 1024, 1000 collected and 100 samples to go, 24 are moved first, then the
            // convolution runs and 76 follow.
            size_t k = n - buffer_fill;
            if (k > samples)
                k = samples;

            // out may be in: take the input before writing the output.
            dsp::copy(&fft_re[buffer_fill], in, k);
            dsp::copy(out, &buffer[buffer_fill], k);

            in += k;
            out += k;
            buffer_fill += k;
            samples -= k;
        }
    }

    void Equalizer::process(float *out, const float *in, size_t samples)
    {
        if (data == nullptr)
        {
            dsp::copy(out, in, samples);
            return;
        }
        if (flags != 0)
            reconfigure();

        switch (mode)
        {
            case EQ_MODE_IIR:
                bank.process(out, in, samples);
                break;
            case EQ_MODE_FIR_IMPULSE:
            case EQ_MODE_FIR_SPECTRUM:
                fir_process(out, in, samples);
                break;
            default:
                dsp::copy(out, in, samples);
                break;
        }
    }
}
