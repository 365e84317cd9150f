/*
 * Turns an input signal into gains: a follower tracks the level, the level is held between a floor
 * and a ceiling, and a knee curve in the log domain gives its gain. update() turns the times and
 * curve settings into follower coefficients, curve and limits, so process(), gain() and curve()
 * reflect those settings only after it has run; the release threshold is read directly by
 * process(). The envelope carries from one process() call to the next, while gain() and curve()
 * leave it alone.
 */
#include <core/dynamics/gain_computer.h>
#include <core/dynamics/follower.h>
#include <core/dynamics/store_setting.h>
#include <dsp/dsp.h>

#include <math.h>

namespace urx
{
    namespace
    {
        inline float limited_level(float floor, float ceiling, float x)
        {
            // The absolute value makes -0.5 count as 0.5. A NaN fails both comparisons and comes
            // back as NaN, for which gain_at then returns unity.
            const float a = fabsf(x);
            return (a < floor) ? floor : (a > ceiling) ? ceiling :
                                                         a;
        }

        // ln 0 would be -inf: silence that the limits let through passes
        // with unity gain.
        inline float gain_at(const knee_curve_t &c, float a)
        {
            return (a > 0.0f) ? c.gain(logf(a)) : 1.0f;
        }
    }

    GainComputer::GainComputer(bool upward)
    {
        threshold         = 0.0f;
        release_threshold = 0.0f;
        attack            = 0.0f;
        release           = 0.0f;
        knee              = 0.0f;
        ratio             = 1.0f;
        sample_rate       = 0;
        this->upward      = upward;

        envelope    = 0.0f;
        tau_attack  = 0.0f;
        tau_release = 0.0f;
        // Threshold 1 and knee 1 put both knee edges at ln 1 = 0, so init takes its equal-edge
        // branch.
        curve_model.init(1.0f, 1.0f, 1.0f, true); // unity until update_settings
        level_floor    = 0.0f;
        level_ceiling  = INFINITY;
        update_pending = true;
    }

    GainComputer::~GainComputer()
    {
    }

    void GainComputer::set_threshold(float value) { store_setting(threshold, value, update_pending); }
    void GainComputer::set_release_threshold(float value) { store_setting(release_threshold, value, update_pending); }
    void GainComputer::set_attack(float ms) { store_setting(attack, ms, update_pending); }
    void GainComputer::set_release(float ms) { store_setting(release, ms, update_pending); }
    void GainComputer::set_knee(float value) { store_setting(knee, value, update_pending); }
    void GainComputer::set_ratio(float value) { store_setting(ratio, value, update_pending); }
    void GainComputer::set_sample_rate(size_t sr) { store_setting(sample_rate, sr, update_pending); }
    void GainComputer::set_upward(bool value) { store_setting(upward, value, update_pending); }

    void GainComputer::update(float slope, bool rising, float floor, float ceiling)
    {
        tau_attack  = follower_tau(sample_rate, attack);
        tau_release = follower_tau(sample_rate, release);
        // The knee is a factor on the threshold: threshold 0.1 and knee 0.5 put the edges at ln
        // 0.05 and ln 0.2, and knee 1 makes them meet.
        curve_model.init(threshold, knee, slope, rising);
        level_floor    = floor;
        level_ceiling  = ceiling;
        update_pending = false;
    }

    void GainComputer::process(float *out, float *env, const float *in, size_t samples)
    {
        const float rt = release_threshold;
        const float ta = tau_attack;
        const float tr = tau_release;
        float       e  = envelope;

        for (size_t i = 0; i < samples; ++i)
        {
            // The input sample is read before its slot in out is written, so out may be the same
            // buffer as in.
            e      = follow_level(e, in[i], rt, ta, tr);
            out[i] = e;
        }
        envelope = finite_or_zero(e);

        // out still holds the envelope here; the copy has to come before gain() overwrites it in
        // place.
        if (env != nullptr)
            dsp::copy(env, out, samples);
        gain(out, out, samples);
    }

    float GainComputer::process(float *env, float in)
    {
        envelope = finite_or_zero(follow_level(envelope, in, release_threshold, tau_attack, tau_release));
        if (env != nullptr)
            *env = envelope;
        return gain(envelope);
    }

    void GainComputer::gain(float *out, const float *in, size_t samples) const
    {
        const knee_curve_t c  = curve_model;
        const float        lo = level_floor;
        const float        hi = level_ceiling;
        for (size_t i = 0; i < samples; ++i)
            out[i] = gain_at(c, limited_level(lo, hi, in[i]));
    }

    float GainComputer::gain(float in) const
    {
        return gain_at(curve_model, limited_level(level_floor, level_ceiling, in));
    }

    void GainComputer::curve(float *out, const float *in, size_t samples) const
    {
        const knee_curve_t c  = curve_model;
        const float        lo = level_floor;
        const float        hi = level_ceiling;
        for (size_t i = 0; i < samples; ++i)
        {
            const float a = limited_level(lo, hi, in[i]);
            // The limited level is what gets multiplied, so an input under the floor yields the
            // floor's output.
            out[i]        = a * gain_at(c, a);
        }
    }

    float GainComputer::curve(float in) const
    {
        const float a = limited_level(level_floor, level_ceiling, in);
        return a * gain_at(curve_model, a);
    }
}
