#include <core/dynamics/compressor.h>

#include <math.h>

namespace urx
{
    namespace
    {
        // Upward mode takes logarithms of levels far below any threshold;
        // the floor keeps silence out of -inf.
        constexpr float UPWARD_FLOOR    = 1e-10f;

        inline float level_of(float x, bool upward)
        {
            const float a = fabsf(x);
            return ((upward) && (a < UPWARD_FLOOR)) ? UPWARD_FLOOR : a;
        }
    }

    Compressor::Compressor(): GainComputer(false)
    {
    }

    Compressor::~Compressor()
    {
    }

    void Compressor::update_settings()
    {
        update_follower();
        // Downward: unity below the knee, slope 1/ratio above it; upward the
        // mirror image, unity above the knee.
        curve_model.init(threshold, knee, 1.0f / ratio, !upward);
    }

    void Compressor::process(float *out, float *env, const float *in, size_t samples)
    {
        follow(out, env, in, samples);
        reduction(out, out, samples);
    }

    float Compressor::process(float *env, float in)
    {
        return reduction(follow(env, in));
    }

    void Compressor::curve(float *out, const float *in, size_t samples) const
    {
        const knee_curve_t c    = curve_model;
        const bool up           = upward;
        for (size_t i = 0; i < samples; ++i)
        {
            const float a   = level_of(in[i], up);
            out[i]          = c.output(a, logf(a));
        }
    }

    float Compressor::curve(float in) const
    {
        const float a = level_of(in, upward);
        return curve_model.output(a, logf(a));
    }

    void Compressor::reduction(float *out, const float *in, size_t samples) const
    {
        const knee_curve_t c    = curve_model;
        const bool up           = upward;
        for (size_t i = 0; i < samples; ++i)
            out[i]          = c.gain(logf(level_of(in[i], up)));
    }

    float Compressor::reduction(float in) const
    {
        return curve_model.gain(logf(level_of(in, upward)));
    }
}
