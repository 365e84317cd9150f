/*
 * Crossfades between a processed (wet) and an unprocessed (dry) signal, a null dry input counting
 * as silence. The gain is 1 for all wet and 0 for all dry, and the sign of delta is the direction:
 * set_bypass() flips it, and process() steps the gain across calls until it reaches the end, then
 * copies. init() must come first, as the constructor leaves delta at 0. fade_in() and fade_out()
 * are independent linear ramps.
 */
#include <core/util/bypass.h>

#include <dsp/dsp.h>

namespace urx
{
    Bypass::Bypass():
        state(BYPASS_WET),
        delta(0.0f),
        gain(0.0f)
    {
    }

    Bypass::~Bypass()
    {
    }

    void Bypass::init(int sample_rate, float time)
    {
        const float length = float(sample_rate) * time;
        state              = BYPASS_WET;
        // 48000 Hz and 5 ms give a length of 240 and a delta of 1/241. The added 1 keeps a zero
        // time from dividing by zero.
        delta              = 1.0f / (length + 1.0f);
        gain               = 1.0f;
    }

    bool Bypass::set_bypass(bool bypass)
    {
        if (bypass == bypassing())
            return false;
        // The gain is left alone, so a fade reversed halfway turns back from where it is, without
        // a jump.
        delta = -delta;
        state = BYPASS_FADING;
        return true;
    }

    void Bypass::process(float *dst, const float *dry, const float *wet, size_t count)
    {
        if (count == 0)
            return;

        const float d = delta;
        float       g = gain;
        size_t      i = 0;

        if (d > 0.0f)
        {
            // Heading for wet; the mix uses the gain before its step.
            if (dry != nullptr)
                for (; (g < 1.0f) && (i < count); ++i, g += d)
                    dst[i] = dry[i] + (wet[i] - dry[i]) * g;
            else
                for (; (g < 1.0f) && (i < count); ++i, g += d)
                    dst[i] = wet[i] * g;

            // The block ended first. The gain may already be slightly past 1; the next call sets
            // it to exactly 1.
            if (i >= count)
            {
                gain = g;
                return;
            }
            gain  = 1.0f;
            state = BYPASS_WET;
            dsp::copy(&dst[i], &wet[i], count - i);
            return;
        }

        // Heading for dry.
        if (dry != nullptr)
            for (; (g > 0.0f) && (i < count); ++i, g += d)
                dst[i] = dry[i] + (wet[i] - dry[i]) * g;
        else
            for (; (g > 0.0f) && (i < count); ++i, g += d)
                dst[i] = wet[i] * g;

        if (i >= count)
        {
            gain = g;
            return;
        }
        gain  = 0.0f;
        state = BYPASS_DRY;
        if (dry != nullptr)
            dsp::copy(&dst[i], &dry[i], count - i);
        else
            dsp::fill_zero(&dst[i], count - i);
    }

    void fade_in(float *dst, const float *src, size_t fade_len, size_t count)
    {
        if ((fade_len == 0) || (count == 0))
            return;
        const float  k = 1.0f / float(fade_len);
        const size_t n = (fade_len < count) ? fade_len : count;
        // A fade_len of 4 gives the gains 0, 0.25, 0.5 and 0.75. Samples after the ramp are not
        // written to dst.
        for (size_t i = 0; i < n; ++i)
            dst[i] = src[i] * float(i) * k;
    }

    void fade_out(float *dst, const float *src, size_t fade_len, size_t count)
    {
        if ((fade_len == 0) || (count == 0))
            return;
        const float  k = 1.0f / float(fade_len);
        const size_t n = (fade_len > count) ? count : fade_len;
        dst += count - n;
        src += count - n;
        // The last sample of the block gets gain 0. When the fade is longer than the block, only
        // its end is used: fade_len 8 and count 4 give 3/8, 2/8, 1/8 and 0.
        for (size_t j = 0; j < n; ++j)
            dst[j] = src[j] * float(n - 1 - j) * k;
    }
}
