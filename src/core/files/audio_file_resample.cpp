/*
 * Changes the sample rate of the held audio, choosing a method by the two rates. Going down by a
 * whole factor keeps every step-th sample; the other changes express the ratio as p/q and give
 * polyphase() the size and scale of a Lanczos kernel. That adds each input sample, spread by the
 * kernel, onto a work buffer at its place in the output. New content is swapped in only at the
 * end, so a failure leaves the audio as it was.
 */
#include <core/files/audio_file.h>
#include <core/checked_size.h>
#include <dsp/dsp.h>

#include "file_log.h"

#include <math.h>
#include <stdint.h>
#include <new>

namespace urx
{
    namespace
    {
        constexpr float PI = 3.1415927f;

        // Largest ratio of the two rates that the interpolating paths take
        // (8 kHz to 384 kHz needs 48): their kernels grow with the ratio.
        constexpr size_t MAX_INTERPOLATED_RATIO = 64;

        // Lanczos kernel of a lobes.
        float lanczos(float t, float a)
        {
            // The formula below would be 0/0 here; its limit is 1.
            if (t == 0.0f)
                return 1.0f;
            if ((t >= a) || (t <= -a))
                return 0.0f;
            const float x = PI * t;
            return a * sinf(x) * sinf(x / a) / (x * x);
        }

        size_t gcd_euclid(size_t a, size_t b)
        {
            while (b != 0)
            {
                const size_t t = a % b;
                a              = b;
                b              = t;
            }
            return a;
        }

        // floor(samples * p / q) when it fits.
        bool scaled_length(size_t samples, size_t p, size_t q, size_t *res)
        {
            uint64_t product;
            if (__builtin_mul_overflow(uint64_t(samples), uint64_t(p), &product))
                return false;
            // Dividing after multiplying keeps the fraction: 100 samples with p = 160 and q = 147
            // give 108, where p / q first would give 100.
            product /= q;
            if (product > uint64_t(SIZE_MAX))
                return false;
            *res = size_t(product);
            return true;
        }

        // Kernel lengths are whole four-float vectors.
        size_t kernel_length(size_t n)
        {
            return n & ~size_t(3);
        }
    }

    status_t AudioFile::resample(size_t new_rate)
    {
        static const char *what = "Could not resample audio";
        if (content == nullptr)
        {
            log_file_error(what, nullptr, "no audio to resample");
            return STATUS_INVALID_UID;
        }
        const size_t old_rate = content->sample_rate;
        if ((new_rate == 0) || (old_rate == 0))
        {
            log_file_error(what, nullptr, "a sample rate of 0");
            return STATUS_BAD_FORMAT;
        }

        // Only dropping samples needs no kernel. hi > lo * MAX, without
        // overflow.
        const bool   interpolated = (new_rate > old_rate) || ((old_rate % new_rate) != 0);
        const size_t hi           = (new_rate > old_rate) ? new_rate : old_rate;
        const size_t lo           = (new_rate > old_rate) ? old_rate : new_rate;
        // With lo at 8000, a hi of 512000 passes (511999 / 64 is 7999) and 512001 does not.
        if ((interpolated) && ((hi - 1) / MAX_INTERPOLATED_RATIO >= lo))
        {
            log_file_error(what, nullptr, "the two sample rates are too far apart");
            return STATUS_UNSUPPORTED_FORMAT;
        }

        // Equal rates match neither branch and leave the content as it is.
        status_t res = STATUS_OK;
        if (new_rate > old_rate)
            res = ((new_rate % old_rate) == 0) ? fast_upsample(new_rate) : complex_upsample(new_rate);
        else if (new_rate < old_rate)
            res = ((old_rate % new_rate) == 0) ? fast_downsample(new_rate) : complex_downsample(new_rate);

        if (res != STATUS_OK)
            log_file_error(what, nullptr, get_status(res));
        return res;
    }

    status_t AudioFile::fast_downsample(size_t new_rate)
    {
        // Every step-th sample, no filtering.
        const size_t step    = content->sample_rate / new_rate;
        // Rounding down keeps k * step inside the source: 1000 samples with step 3 give 333, the
        // last read from index 996.
        const size_t samples = content->samples / step;

        file_content_t *fc = create_file_content(content->channels, samples);
        if (fc == nullptr)
            return STATUS_NO_MEM;
        fc->sample_rate = new_rate;

        for (size_t c = 0; c < content->channels; ++c)
        {
            const float *src = content->vChannels[c];
            float       *dst = fc->vChannels[c];
            for (size_t k = 0; k < samples; ++k)
                dst[k] = src[k * step];
        }

        replace_content(fc);
        return STATUS_OK;
    }

    status_t AudioFile::fast_upsample(size_t new_rate)
    {
        // The single-phase case of the polyphase resampler: P = k, Q = 1.
        const size_t k = new_rate / content->sample_rate;
        // The kernel reaches 8 input samples, so 8 * k output samples, to each side of its centre
        // at h.
        const size_t h = 8 * k + 1;
        size_t       samples;
        if (!size_mul(content->samples, k, &samples))
            return STATUS_NO_MEM;
        return polyphase(new_rate, k, 1, samples, 8.0f, h, kernel_length(2 * h + 5), 1.0f / float(k));
    }

    status_t AudioFile::complex_upsample(size_t new_rate)
    {
        // 44100 to 48000 Hz has g = 300, p = 160 and q = 147. h is then 9 and the length 23
        // rounded down to 20, which still covers the reach of about 8.7 output samples on both
        // sides.
        const size_t g = gcd_euclid(new_rate, content->sample_rate);
        const size_t p = new_rate / g;
        const size_t q = content->sample_rate / g;
        const float  r = float(p) / float(q);
        const size_t h = size_t(8.0f * r) + 1;
        size_t       samples;
        if (!scaled_length(content->samples, p, q, &samples))
            return STATUS_NO_MEM;
        return polyphase(new_rate, p, q, samples, 8.0f, h, kernel_length(2 * h + 5), float(q) / float(p));
    }

    status_t AudioFile::complex_downsample(size_t new_rate)
    {
        const size_t g = gcd_euclid(new_rate, content->sample_rate);
        const size_t p = new_rate / g;
        const size_t q = content->sample_rate / g;
        const float  s = float(q) / float(p);
        // The reach in input samples grows with the ratio, so it stays within 8 output samples and
        // a centre of 9 is enough: 48000 to 44100 Hz has s near 1.088 and a = 8.
        const float  a = floorf(8.0f * s);
        size_t       samples;
        if (!scaled_length(content->samples, p, q, &samples))
            return STATUS_NO_MEM;
        return polyphase(new_rate, p, q, samples, a, 9, kernel_length(size_t(s + 19.0f) + 4), s);
    }

    status_t AudioFile::polyphase(size_t new_rate, size_t p, size_t q, size_t new_samples,
                                  float a, size_t h, size_t l, float scale)
    {
        // Input m lands at output position m*p/q = base + f; the kernel
        // placed at base, centred on its index h, weighs each output sample
        // by its distance to the input in input samples.
        size_t work_length;
        // The last input lands at new_samples at the latest and its kernel runs l floats on, so
        // the buffer needs both lengths.
        if ((!size_add(new_samples, l, &work_length)) || (!size_align(work_length, 4, &work_length)))
            return STATUS_NO_MEM;

        file_content_t *fc     = create_file_content(content->channels, new_samples);
        float          *kernel = new (std::nothrow) float[l];
        float          *work   = new (std::nothrow) float[work_length];
        if ((fc == nullptr) || (kernel == nullptr) || (work == nullptr))
        {
            destroy_file_content(fc);
            delete[] kernel;
            delete[] work;
            return STATUS_NO_MEM;
        }
        fc->sample_rate = new_rate;

        const size_t samples = content->samples;
        // Inputs q apart land at the same fraction, so q kernels serve all of them; with fewer
        // samples than that, one per sample is enough.
        const size_t phases  = (q < samples) ? q : samples;
        for (size_t c = 0; c < content->channels; ++c)
        {
            const float *src = content->vChannels[c];
            // Kernels are summed in this buffer, which after the first channel still holds the
            // previous one's sums.
            dsp::fill_zero(work, work_length);

            for (size_t j = 0; j < phases; ++j)
            {
                const uint64_t jp   = uint64_t(j) * p;
                // With p = 160 and q = 147, input 1 has base 1 and fraction 13/147, and input 148
                // has base 161 and the same fraction.
                const size_t   base = size_t(jp / q);
                const float    f    = float(jp % q) / float(q);
                for (size_t i = 0; i < l; ++i)
                    kernel[i] = lanczos(((float(i) - float(h)) - f) * scale, a);

                for (size_t m = j, pos = base; m < samples; m += q, pos += p)
                    dsp::add_multiplied(&work[pos], kernel, src[m], l);
            }

            // A kernel's centre sits h slots after its base, so output 0 is at work[h]; the slots
            // before it belong to times before the start and are dropped.
            dsp::copy(fc->vChannels[c], &work[h], new_samples);
        }

        delete[] kernel;
        delete[] work;
        replace_content(fc);
        return STATUS_OK;
    }
}
