#ifndef URX_SRC_PLUGINS_DYNAMIC_PROCESSOR_STEPS_H_
#define URX_SRC_PLUGINS_DYNAMIC_PROCESSOR_STEPS_H_

#include <plugins/dynamic_processor.h>

#include <core/dynamics/follower.h>
#include <dsp/float_rounding.h>
#include <dsp/vmath.h>

#include <math.h>
#include <stdint.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// One step of the gain reduction and of the envelope for one value, shared
// by the one-sample forms and the block forms, whose lanes round the same.
namespace urx
{
    namespace dynamics_steps
    {
        // Read-outs work on levels clamped to this range before the logarithm.
        constexpr float LEVEL_MIN = 1e-10f;
        constexpr float LEVEL_MAX = 1e10f;

        // +48 dB, the top of the gain-reduction meter: the gain stays finite
        // whatever the ratios ask for.
        constexpr float GAIN_MAX = 251.18861f;

        // Both written as the SSE maximum and minimum, which the lanes use:
        // a NaN becomes the lowest level and the top gain.
        inline float clamp_level(float x)
        {
            x = fabsf(x);
            x = (x > LEVEL_MIN) ? x : LEVEL_MIN;
            return (x < LEVEL_MAX) ? x : LEVEL_MAX;
        }

        inline float limit_gain(float g)
        {
            return (g < GAIN_MAX) ? g : GAIN_MAX;
        }

#if defined(__SSE2__)
        // The same limits four times over, kept in memory for the reason
        // the lane constants of the vector math are.
        struct alignas(16) limit_lanes_t
        {
                float    level_min[4], level_max[4], gain_max[4];
                uint32_t magnitude[4]; // all bits but the sign
        };

        extern const limit_lanes_t LIMIT_LANES;
#endif

        // Log gain of the reduction. Every segment after the first has
        // neither slope nor gain left of its knee (sort_splines leaves both
        // 0), so that side adds nothing and is not evaluated.
        inline float reduction_log_gain(const DynamicProcessor::spline_t *s, size_t n, float lx)
        {
            if (n == 0)
                return 0.0f;
            float g = 0.0f + DynamicProcessor::spline_amp(s, lx);
            for (size_t i = 1; i < n; ++i)
            {
                const DynamicProcessor::spline_t *c  = &s[i];
                const float                       hi = (lx - c->threshold) * c->post_slope;
                const float                       kn = (c->knee_poly[0] * lx + c->knee_poly[1]) * lx + c->knee_poly[2];
                g += (lx <= c->knee_start) ? 0.0f : ((lx >= c->knee_stop) ? hi : kn);
            }
            return g;
        }

        // One value through lane 0 where there are lanes: the same bits as
        // the portable forms, without their trips between the integer and
        // the float registers, which the feed-back path waits for.
        inline float log_of(float x)
        {
#if defined(__SSE2__)
            return _mm_cvtss_f32(dsp::vmath::log(_mm_set_ss(x)));
#else
            return dsp::vmath::log(x);
#endif
        }

        inline float exp_of(float x)
        {
#if defined(__SSE2__)
            return _mm_cvtss_f32(dsp::vmath::exp(_mm_set_ss(x)));
#else
            return dsp::vmath::exp(x);
#endif
        }

        inline float reduction_of(const DynamicProcessor::spline_t *s, size_t n, float x)
        {
            return limit_gain(exp_of(reduction_log_gain(s, n, log_of(clamp_level(x)))));
        }

        // Coefficient of the highest zone level not above e, or the default.
        inline float zone_tau(const DynamicProcessor::reaction_t *r, size_t n, float e)
        {
            float tau = r[0].tau;
            for (size_t i = 1; i < n; ++i)
                tau = (e >= r[i].level) ? r[i].tau : tau;
            return tau;
        }

        // One envelope step. The zone is chosen by the envelope, not by the
        // input; both lists are read, since a noisy level makes the choice
        // between them random. A level that is not finite restarts from 0,
        // so that one bad sample does not stick forever.
        inline float follow_zones(const DynamicProcessor::reaction_t *att, size_t na,
                                  const DynamicProcessor::reaction_t *rel, size_t nr,
                                  float e, float x)
        {
            return finite_or_zero(dsp::as_float(follow_level(e, x, zone_tau(att, na, e), zone_tau(rel, nr, e))));
        }
    }
}

#endif // URX_SRC_PLUGINS_DYNAMIC_PROCESSOR_STEPS_H_
