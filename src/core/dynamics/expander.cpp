#include <core/dynamics/expander.h>

#include <math.h>

namespace urx
{
    namespace
    {
        // Upward expansion of a huge level would overflow the exponential.
        constexpr float UPWARD_CEILING  = 1e10f;

        inline float level_of(float x, bool upward)
        {
            const float a = fabsf(x);
            return ((upward) && (a > UPWARD_CEILING)) ? UPWARD_CEILING : a;
        }

        // ln 0 is -inf, where the downward line would give 0 (or NaN at a
        // ratio of 1): silence passes with unity gain instead.
        inline float gain_of(const knee_curve_t &c, float a)
        {
            return (a > 0.0f) ? c.gain(logf(a)) : 1.0f;
        }

        inline float output_of(const knee_curve_t &c, float a)
        {
            return (a > 0.0f) ? c.output(a, logf(a)) : 0.0f;
        }
    }

    Expander::Expander(): GainComputer(true)
    {
    }

    Expander::~Expander()
    {
    }

    void Expander::update_settings()
    {
        update_follower();
        // Upward: unity below the knee, slope ratio above it; downward the
        // mirror image, unity above the knee.
        curve_model.init(threshold, knee, ratio, upward);
    }

    void Expander::process(float *out, float *env, const float *in, size_t samples)
    {
        follow(out, env, in, samples);
        amplification(out, out, samples);
    }

    float Expander::process(float *env, float in)
    {
        return amplification(follow(env, in));
    }

    void Expander::curve(float *out, const float *in, size_t samples) const
    {
        const knee_curve_t c    = curve_model;
        const bool up           = upward;
        for (size_t i = 0; i < samples; ++i)
            out[i]          = output_of(c, level_of(in[i], up));
    }

    float Expander::curve(float in) const
    {
        return output_of(curve_model, level_of(in, upward));
    }

    void Expander::amplification(float *out, const float *in, size_t samples) const
    {
        const knee_curve_t c    = curve_model;
        const bool up           = upward;
        for (size_t i = 0; i < samples; ++i)
            out[i]          = gain_of(c, level_of(in[i], up));
    }

    float Expander::amplification(float in) const
    {
        return gain_of(curve_model, level_of(in, upward));
    }
}
