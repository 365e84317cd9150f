#include <plugins/dynamic_processor.h>

#include <core/dynamics/follower.h>
#include <core/dynamics/store_setting.h>
#include <core/interpolation.h>

#include <math.h>
#include <string.h>

#include "dynamic_processor_steps.h"

namespace urx
{
    using namespace dynamics_steps;

#if defined(__SSE2__)
    namespace dynamics_steps
    {
        const limit_lanes_t LIMIT_LANES = {
            { LEVEL_MIN, LEVEL_MIN, LEVEL_MIN, LEVEL_MIN },
            { LEVEL_MAX, LEVEL_MAX, LEVEL_MAX, LEVEL_MAX },
            { GAIN_MAX, GAIN_MAX, GAIN_MAX, GAIN_MAX },
            { 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF }
        };
    }
#endif

    namespace
    {
        inline bool enabled(float v)
        {
            return v >= 0.0f; // false for negative values and NaN
        }

        inline void fill_lanes(DynamicProcessor::segment_lanes_t *l, const DynamicProcessor::spline_t *s)
        {
            for (size_t i = 0; i < 4; ++i)
            {
                l->threshold[i]  = s->threshold;
                l->pre_slope[i]  = s->pre_slope;
                l->post_slope[i] = s->post_slope;
                l->makeup[i]     = s->makeup;
                l->knee_start[i] = s->knee_start;
                l->knee_stop[i]  = s->knee_stop;
                l->a[i]          = s->knee_poly[0];
                l->b[i]          = s->knee_poly[1];
                l->c[i]          = s->knee_poly[2];
            }
        }

        // More, in ln units, than the rounding of the logarithm can move a
        // level, or the rounding of a bound or of a level range.
        constexpr double KNEE_MARGIN = 2e-4;

        inline DynamicProcessor::knee_bounds_t knee_bounds_of(const DynamicProcessor::spline_t *s)
        {
            return { float(exp(double(s->knee_start) - KNEE_MARGIN)), float(exp(double(s->knee_start) + KNEE_MARGIN)),
                     float(exp(double(s->knee_stop) - KNEE_MARGIN)), float(exp(double(s->knee_stop) + KNEE_MARGIN)) };
        }

        void fill_zone_table(DynamicProcessor::zone_table_t *t, const DynamicProcessor::reaction_t *r, size_t n)
        {
            static_assert(DynamicProcessor::REACTIONS - 1 <= 4, "one group holds the zone levels");
            for (size_t i = 0; i < 4; ++i)
                t->level[i] = (i + 1 < n) ? r[i + 1].level : NAN;
            // Masks from 2^b to 2^(b + 1) - 1 have b as their highest bit.
            t->tau[0] = r[0].tau;
            for (size_t b = 0; b < 4; ++b)
            {
                const float tau = (b + 1 < n) ? r[b + 1].tau : r[0].tau;
                for (size_t m = size_t(1) << b; m < (size_t(2) << b); ++m)
                    t->tau[m] = tau;
            }
        }

        // The largest coefficient, or NaN when one is outside [0, 1].
        inline float largest_tau(const DynamicProcessor::reaction_t *r, size_t n, float top)
        {
            for (size_t i = 0; i < n; ++i)
            {
                if (!((r[i].tau >= 0.0f) && (r[i].tau <= 1.0f)))
                    return NAN;
                top = (r[i].tau > top) ? r[i].tau : top;
            }
            return top;
        }

        typedef float (*segment_t)(const DynamicProcessor::spline_t *s, float lx);

        // Log gain of the whole curve: the sum of its segments, in order.
        template <segment_t segment>
        inline float log_gain(const DynamicProcessor::spline_t *s, size_t n, float lx)
        {
            float g = 0.0f;
            for (size_t i = 0; i < n; ++i)
                g += segment(&s[i], lx);
            return g;
        }

        // Log gain of the soft-knee curve for one level. A later segment has
        // neither slope nor gain left of its knee, where it adds +0 to the
        // sum, and adds 0 to the product right of it: leaving both out can
        // only change the sign of a zero sum, whose exponential is 1 either
        // way. An infinite threshold makes the left side NaN, and the whole
        // sum is taken then, as it is without segments (skips is false).
        // Otherwise every slot after the last segment starts its knee at
        // +inf, left of which every level lies: all slots are looked at,
        // with no count to test.
        inline float soft_log_gain(const DynamicProcessor::spline_t *s, size_t n, bool skips, float lx)
        {
            if (!skips)
                return log_gain<DynamicProcessor::spline_amp>(s, n, lx);
            static_assert(DynamicProcessor::DOTS == 4, "three later slots");
            float g = 0.0f + DynamicProcessor::spline_amp(&s[0], lx);
#pragma GCC unroll 3
            for (size_t i = 1; i < DynamicProcessor::DOTS; ++i)
            {
                const DynamicProcessor::spline_t *c = &s[i];
                if (lx <= c->knee_start)
                    continue;
                g += (lx >= c->knee_stop) ? (lx - c->threshold) * c->post_slope :
                                            (c->knee_poly[0] * lx + c->knee_poly[1]) * lx + c->knee_poly[2];
            }
            return g;
        }

        template <segment_t segment>
        inline float output_level(const DynamicProcessor::spline_t *s, size_t n, float x)
        {
            x = clamp_level(x);
            return limit_gain(expf(log_gain<segment>(s, n, logf(x)))) * x;
        }

        template <segment_t segment>
        inline void output_levels(const DynamicProcessor::spline_t *splines, size_t n,
                                  float *dst, const float *src, size_t count)
        {
            // A local copy: dst cannot alias it, so it stays in registers.
            DynamicProcessor::spline_t s[DynamicProcessor::DOTS];
            memcpy(s, splines, sizeof(DynamicProcessor::spline_t) * n);
            for (size_t i = 0; i < count; ++i)
                dst[i] = output_level<segment>(s, n, src[i]);
        }
    }

    DynamicProcessor::DynamicProcessor()
    {
        for (size_t i = 0; i < DOTS; ++i)
        {
            dots[i].in_level  = -1.0f;
            dots[i].out_level = -1.0f;
            dots[i].knee      = -1.0f;
            attack_levels[i]  = -1.0f;
            release_levels[i] = -1.0f;
        }
        for (size_t i = 0; i < REACTIONS; ++i)
        {
            attack_times[i]  = 0.0f;
            release_times[i] = 0.0f;
        }
        memset(splines, 0, sizeof(splines));
        memset(lanes, 0, sizeof(lanes));
        memset(knee_bounds, 0, sizeof(knee_bounds));
        memset(&plan, 0, sizeof(plan));
        plan.low_above = NAN;

        // A time of 0 follows the input at once.
        attack[0].level = 0.0f;
        attack[0].tau   = 1.0f;
        release[0]      = attack[0];
        for (size_t i = 1; i < REACTIONS; ++i)
        {
            attack[i]  = attack[0];
            release[i] = attack[0];
        }

        in_ratio      = 1.0f;
        out_ratio     = 1.0f;
        spline_count  = 0;
        skips_left    = false;
        curve_serial  = 1;
        attack_count  = 1;
        release_count = 1;
        tau_top       = largest_tau(release, release_count, largest_tau(attack, attack_count, 0.0f));
        fill_zone_table(&zone_tables[0], release, release_count);
        fill_zone_table(&zone_tables[1], attack, attack_count);
        env_level   = 0.0f;
        sample_rate = 0;
        dirty       = true;
    }

    DynamicProcessor::~DynamicProcessor()
    {
    }

    // Setters store and flag; a NaN always counts as a change.

    bool DynamicProcessor::set_dot(size_t i, float in, float out, float knee)
    {
        if (i >= DOTS)
            return false;
        store_setting(dots[i].in_level, in, dirty);
        store_setting(dots[i].out_level, out, dirty);
        store_setting(dots[i].knee, knee, dirty);
        return true;
    }

    bool DynamicProcessor::set_dot(size_t i, const dyndot_t *dot)
    {
        if (i >= DOTS)
            return false;
        if (dot != nullptr)
            return set_dot(i, dot->in_level, dot->out_level, dot->knee);

        // Already disabled: nothing changes, whatever the fields held.
        dyndot_t *d = &dots[i];
        if (enabled(d->in_level) || enabled(d->out_level) || enabled(d->knee))
            dirty = true;
        d->in_level  = -1.0f;
        d->out_level = -1.0f;
        d->knee      = -1.0f;
        return true;
    }

    void DynamicProcessor::set_in_ratio(float r)
    {
        store_setting(in_ratio, r, dirty);
    }

    void DynamicProcessor::set_out_ratio(float r)
    {
        store_setting(out_ratio, r, dirty);
    }

    void DynamicProcessor::set_attack_level(size_t i, float level)
    {
        if (i < DOTS)
            store_setting(attack_levels[i], level, dirty);
    }

    void DynamicProcessor::set_release_level(size_t i, float level)
    {
        if (i < DOTS)
            store_setting(release_levels[i], level, dirty);
    }

    void DynamicProcessor::set_attack_time(size_t i, float ms)
    {
        if (i < REACTIONS)
            store_setting(attack_times[i], ms, dirty);
    }

    void DynamicProcessor::set_release_time(size_t i, float ms)
    {
        if (i < REACTIONS)
            store_setting(release_times[i], ms, dirty);
    }

    void DynamicProcessor::set_sample_rate(size_t sr)
    {
        store_setting(sample_rate, sr, dirty);
    }

    void DynamicProcessor::update_settings()
    {
        // Reaction lists: the default time first, then every enabled level.
        attack[0].level  = 0.0f;
        attack[0].tau    = attack_times[0];
        release[0].level = 0.0f;
        release[0].tau   = release_times[0];
        size_t na = 1, nr = 1;
        for (size_t i = 0; i < DOTS; ++i)
        {
            if (enabled(attack_levels[i]))
            {
                attack[na].level = attack_levels[i];
                attack[na].tau   = attack_times[i + 1];
                ++na;
            }
            if (enabled(release_levels[i]))
            {
                release[nr].level = release_levels[i];
                release[nr].tau   = release_times[i + 1];
                ++nr;
            }
        }
        attack_count  = uint8_t(na);
        release_count = uint8_t(nr);

        // Segments: every dot whose three fields are all valid levels.
        size_t ns = 0;
        for (size_t i = 0; i < DOTS; ++i)
        {
            const dyndot_t *d = &dots[i];
            if ((!enabled(d->in_level)) || (!enabled(d->out_level)) || (!enabled(d->knee)))
                continue;
            spline_t *s   = &splines[ns++];
            s->threshold  = d->in_level;
            s->makeup     = d->out_level;
            s->knee_start = d->knee;
        }

        sort_reactions(attack, na);
        sort_reactions(release, nr);
        tau_top = largest_tau(release, nr, largest_tau(attack, na, 0.0f));
        fill_zone_table(&zone_tables[0], release, nr);
        fill_zone_table(&zone_tables[1], attack, na);
        spline_count = uint8_t(sort_splines(splines, ns));
        skips_left   = (spline_count > 0);
        for (size_t i = 0; i < spline_count; ++i)
        {
            fill_lanes(&lanes[i], &splines[i]);
            knee_bounds[i] = knee_bounds_of(&splines[i]);
            skips_left     = skips_left && ((i == 0) || isfinite(splines[i].threshold));
        }
        for (size_t i = spline_count; i < DOTS; ++i)
            splines[i].knee_start = INFINITY; // no level is right of it: curve(float) leaves the slot out
        plan.low_above = NAN;
        ++curve_serial;
        dirty = false;
    }

    size_t DynamicProcessor::sort_splines(spline_t *s, size_t n)
    {
        if (n == 0)
            return 0;

        for (size_t i = 0; i + 1 < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
            {
                if (s[i].threshold <= s[j].threshold)
                    continue;
                const float t = s[i].threshold, m = s[i].makeup, k = s[i].knee_start;
                s[i].threshold  = s[j].threshold;
                s[i].makeup     = s[j].makeup;
                s[i].knee_start = s[j].knee_start;
                s[j].threshold  = t;
                s[j].makeup     = m;
                s[j].knee_start = k;
            }

        // Two dots at one input level leave the slope between them undefined:
        // the later one in sorted order does not count.
        size_t kept = 1;
        for (size_t i = 1; i < n; ++i)
        {
            if (s[i].threshold == s[kept - 1].threshold)
                continue;
            s[kept].threshold  = s[i].threshold;
            s[kept].makeup     = s[i].makeup;
            s[kept].knee_start = s[i].knee_start;
            ++kept;
        }
        n = kept;

        // Each segment adds only the change of slope at its dot, because the
        // curve is the sum of all segments.
        float sum = 0.0f;
        for (size_t i = 0; i < n; ++i)
        {
            spline_t *c  = &s[i];
            c->pre_slope = (i == 0) ? in_ratio - 1.0f : 0.0f;

            // Slope right of this dot: the straight dB line to the next dot
            // (still linear, it is converted in its own turn), or the ratio
            // above the last one.
            const float slope = (i + 1 < n) ?
                logf(s[i + 1].makeup / c->makeup) / logf(s[i + 1].threshold / c->threshold) - 1.0f :
                1.0f / out_ratio - 1.0f;
            c->post_slope     = slope - sum;
            sum               = sum + c->post_slope;

            const float lt = logf(c->threshold);
            const float lk = logf(c->knee_start);
            c->threshold   = lt;
            c->knee_stop   = lt - lk;
            c->knee_start  = lt + lk;
            c->makeup      = (i == 0) ? logf(c->makeup) - lt : 0.0f;

            // A knee of 0 dB has no width: the polynomial would divide by
            // zero and is never evaluated.
            if (c->knee_start != c->knee_stop)
                interpolation::hermite_quadratic(c->knee_poly,
                                                 c->knee_start, c->pre_slope * lk + c->makeup, c->pre_slope,
                                                 c->knee_stop, c->post_slope);
            else
            {
                c->knee_poly[0] = 0.0f;
                c->knee_poly[1] = 0.0f;
                c->knee_poly[2] = 0.0f;
            }
        }

        return n;
    }

    void DynamicProcessor::sort_reactions(reaction_t *r, size_t n)
    {
        for (size_t i = 0; i + 1 < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
            {
                if (r[i].level <= r[j].level)
                    continue;
                const reaction_t t = r[i];
                r[i]               = r[j];
                r[j]               = t;
            }

        for (size_t i = 0; i < n; ++i)
            r[i].tau = follower_tau(sample_rate, r[i].tau);
    }

    float DynamicProcessor::solve_reaction(const reaction_t *r, float e, size_t n)
    {
        return zone_tau(r, n, e);
    }

    float DynamicProcessor::curve(float x) const
    {
        x = clamp_level(x);
        return limit_gain(expf(soft_log_gain(splines, spline_count, skips_left, logf(x)))) * x;
    }

    void DynamicProcessor::curve(float *dst, const float *src, size_t count) const
    {
        output_levels<spline_amp>(splines, spline_count, dst, src, count);
    }

    void DynamicProcessor::copy_curve(curve_t *dst) const
    {
        if (dst->serial == curve_serial)
            return;
        memcpy(dst->splines, splines, sizeof(spline_t) * spline_count);
        dst->count  = spline_count;
        dst->serial = curve_serial;
    }

    void DynamicProcessor::curve_t::apply(float *dst, const float *src, size_t n) const
    {
        output_levels<spline_amp>(splines, count, dst, src, n);
    }

    float DynamicProcessor::model(float x) const
    {
        return output_level<spline_model>(splines, spline_count, x);
    }

    void DynamicProcessor::model(float *dst, const float *src, size_t count) const
    {
        output_levels<spline_model>(splines, spline_count, dst, src, count);
    }

    float DynamicProcessor::reduction(float x) const
    {
        return reduction_of(splines, spline_count, x);
    }

    float DynamicProcessor::process(float *env, float x)
    {
        const float e = follow_zones(attack, attack_count, release, release_count, env_level, x);
        env_level     = e;
        if (env != nullptr)
            *env = e;
        return reduction(e);
    }
}
