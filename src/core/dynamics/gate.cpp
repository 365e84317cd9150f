/*
 * Computes the gain of a gate with hysteresis: a follower tracks the input level, and one of two
 * curves maps it to a gain, from the reduction below its zone to unity above it. The state picks
 * the curve, OPENING while the gate waits to open and CLOSING while it waits to close, and the
 * envelope leaving that curve's zone on the far side flips it. update_settings() derives the
 * follower coefficients, zone edges and cubics that process() relies on. Envelope and state carry
 * over between process() calls; the amplification and curve queries change neither.
 */
#include <core/dynamics/gate.h>
#include <core/dynamics/store_setting.h>
#include <core/dynamics/follower.h>
#include <core/interpolation.h>

#include <math.h>

namespace urx
{
    Gate::Gate()
    {
        for (size_t i = 0; i < 2; ++i)
        {
            curve_t *c        = &curves[i];
            c->threshold      = 0.0f;
            c->zone           = 1.0f;
            c->zone_start     = 0.0f;
            c->zone_end       = 0.0f;
            c->log_zone_start = 0.0f;
            c->log_zone_end   = 0.0f;
            for (size_t j = 0; j < 4; ++j)
                c->cubic[j] = 0.0f;
        }
        attack         = 0.0f;
        release        = 0.0f;
        tau_attack     = 0.0f;
        tau_release    = 0.0f;
        reduction      = 0.0f;
        envelope       = 0.0f;
        sample_rate    = 0;
        state          = OPENING;
        update_pending = true;
    }

    Gate::~Gate()
    {
    }

    void Gate::set_threshold(size_t curve, float value)
    {
        // Indexes past CLOSING are ignored, which keeps the write inside the two curves.
        if (curve <= CLOSING)
            store_setting(curves[curve].threshold, value, update_pending);
    }

    void Gate::set_zone(size_t curve, float value)
    {
        if (curve <= CLOSING)
            store_setting(curves[curve].zone, value, update_pending);
    }

    void Gate::set_reduction(float value) { store_setting(reduction, value, update_pending); }
    void Gate::set_attack(float ms) { store_setting(attack, ms, update_pending); }
    void Gate::set_release(float ms) { store_setting(release, ms, update_pending); }
    void Gate::set_sample_rate(size_t sr) { store_setting(sample_rate, sr, update_pending); }

    void Gate::update_settings()
    {
        tau_attack  = follower_tau(sample_rate, attack);
        tau_release = follower_tau(sample_rate, release);

        const float log_reduction = logf(reduction);
        for (size_t i = 0; i < 2; ++i)
        {
            curve_t *c        = &curves[i];
            // zone is a factor on the threshold: threshold 0.1 and zone 0.5 make the zone run from
            // 0.05 to 0.1, and zone 1 leaves it empty.
            c->zone_start     = c->zone * c->threshold;
            c->zone_end       = c->threshold;
            c->log_zone_start = logf(c->zone_start);
            c->log_zone_end   = logf(c->zone_end);
            // The cubic maps ln input to ln output. At the zone start that is the input plus ln
            // reduction, at the end the input itself, both with slope 1, so it joins the constant
            // gains on either side without a step or a corner.
            interpolation::hermite_cubic(c->cubic,
                                         c->log_zone_start, c->log_zone_start + log_reduction, 1.0f,
                                         c->log_zone_end, c->log_zone_end, 1.0f);
        }

        update_pending = false;
    }

    float Gate::curve_gain(const curve_t &c, float reduction, float x)
    {
        const float a = fabsf(x);
        // With equal edges these two tests catch every numeric level, so the cubic is not
        // evaluated for an empty zone.
        if (a <= c.zone_start)
            return reduction;
        if (a >= c.zone_end)
            return 1.0f;
        const float l = logf(a);
        // Gain is output over input, so ln input has to come off the cubic's ln output; the - 1.0f
        // on the linear coefficient does that inside the Horner form.
        return expf(((c.cubic[0] * l + c.cubic[1]) * l + c.cubic[2] - 1.0f) * l + c.cubic[3]);
    }

    float Gate::curve_output(const curve_t &c, float reduction, float x)
    {
        return fabsf(x) * curve_gain(c, reduction, x);
    }

    size_t Gate::next_state(const curve_t &c, size_t state, float env, bool at_edges)
    {
        // A closed gate opens at the top of its curve's zone, an open one
        // closes at the bottom; the block form counts reaching an edge, the
        // one-sample form only passing it.
        if (state == OPENING)
            return ((at_edges) ? (env >= c.zone_end) : (env > c.zone_end)) ? CLOSING : OPENING;
        // With an opening zone of 0.05 to 0.1 and a closing zone of 0.02 to 0.04, a gate that
        // opened at 0.1 stays open until the envelope falls to 0.02, so levels in between do not
        // make it chatter.
        return ((at_edges) ? (env <= c.zone_start) : (env < c.zone_start)) ? OPENING : CLOSING;
    }

    void Gate::process(float *out, float *env, const float *in, size_t samples)
    {
        const float   ta    = tau_attack;
        const float   tr    = tau_release;
        const float   r     = reduction;
        const curve_t cs[2] = { curves[OPENING], curves[CLOSING] };
        float         e     = envelope;
        size_t        s     = state;

        for (size_t i = 0; i < samples; ++i)
        {
            e = follow_level(e, in[i], ta, tr);
            if (env != nullptr)
                env[i] = e;
            const curve_t &c = cs[s];
            // The gain comes from the curve in force before this sample; a state change acts from
            // the next sample on.
            out[i]           = curve_gain(c, r, e);
            s                = next_state(c, s, e, true);
        }

        envelope = finite_or_zero(e);
        state    = s;
    }

    float Gate::process(float *env, float in)
    {
        envelope = finite_or_zero(follow_level(envelope, in, tau_attack, tau_release));
        if (env != nullptr)
            *env = envelope;

        const curve_t &c    = curves[state];
        const float    gain = curve_gain(c, reduction, envelope);
        state               = next_state(c, state, envelope, false);
        return gain;
    }

    float Gate::amplification(float level) const
    {
        // Uses the curve of the current state, so the answer for one level can differ before and
        // after a process() call.
        return curve_gain(curves[state], reduction, level);
    }

    float Gate::amplification(float level, bool hysteresis) const
    {
        return curve_gain(curves[(hysteresis) ? CLOSING : OPENING], reduction, level);
    }

    void Gate::map(float *out, const float *in, size_t samples, bool hysteresis, bool output) const
    {
        // A true hysteresis selects the curve that applies while the gate is open.
        const curve_t c = curves[(hysteresis) ? CLOSING : OPENING];
        const float   r = reduction;
        for (size_t i = 0; i < samples; ++i)
            out[i] = (output) ? curve_output(c, r, in[i]) : curve_gain(c, r, in[i]);
    }

    void Gate::amplification(float *out, const float *in, size_t samples, bool hysteresis) const
    {
        map(out, in, samples, hysteresis, false);
    }

    float Gate::curve(float level, bool hysteresis) const
    {
        return curve_output(curves[(hysteresis) ? CLOSING : OPENING], reduction, level);
    }

    void Gate::curve(float *out, const float *in, size_t samples, bool hysteresis) const
    {
        map(out, in, samples, hysteresis, true);
    }
}
