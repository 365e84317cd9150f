#include <core/dynamics/gain_computer.h>
#include <core/dynamics/store_setting.h>
#include <core/dynamics/follower.h>
#include <dsp/dsp.h>

namespace urx
{
    GainComputer::GainComputer(bool upward)
    {
        threshold           = 0.0f;
        release_threshold   = 0.0f;
        attack              = 0.0f;
        release             = 0.0f;
        knee                = 0.0f;
        ratio               = 1.0f;
        sample_rate         = 0;
        this->upward        = upward;

        envelope            = 0.0f;
        tau_attack          = 0.0f;
        tau_release         = 0.0f;
        curve_model.init(1.0f, 1.0f, 1.0f, true);   // unity until update_settings
        update_pending      = true;
    }

    GainComputer::~GainComputer()
    {
    }

    void GainComputer::set_threshold(float value)           { store_setting(threshold, value, update_pending); }
    void GainComputer::set_release_threshold(float value)   { store_setting(release_threshold, value, update_pending); }
    void GainComputer::set_attack(float ms)                 { store_setting(attack, ms, update_pending); }
    void GainComputer::set_release(float ms)                { store_setting(release, ms, update_pending); }
    void GainComputer::set_knee(float value)                { store_setting(knee, value, update_pending); }
    void GainComputer::set_ratio(float value)               { store_setting(ratio, value, update_pending); }
    void GainComputer::set_sample_rate(size_t sr)           { store_setting(sample_rate, sr, update_pending); }
    void GainComputer::set_upward(bool value)               { store_setting(upward, value, update_pending); }

    void GainComputer::update_follower()
    {
        tau_attack      = follower_tau(sample_rate, attack);
        tau_release     = follower_tau(sample_rate, release);
        update_pending  = false;
    }

    void GainComputer::follow(float *out, float *env, const float *in, size_t samples)
    {
        const float rt  = release_threshold;
        const float ta  = tau_attack;
        const float tr  = tau_release;
        float e         = envelope;

        for (size_t i = 0; i < samples; ++i)
        {
            e       = follow_level(e, in[i], rt, ta, tr);
            out[i]  = e;
        }
        envelope        = finite_or_zero(e);

        if (env != nullptr)
            dsp::copy(env, out, samples);
    }

    float GainComputer::follow(float *env, float in)
    {
        envelope = finite_or_zero(follow_level(envelope, in, release_threshold, tau_attack, tau_release));
        if (env != nullptr)
            *env = envelope;
        return envelope;
    }
}
