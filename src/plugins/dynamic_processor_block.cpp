// Block forms of the gain reduction and of the envelope. With SSE2 the
// curve runs on four levels at a time in three steps (logarithm, segments,
// exponential), each a chain of dependent operations. One group of four
// through all of them, or the envelope alone, is a chain too long for the
// processor to overlap with the next; so each loop round runs the steps of
// different groups, every step a few rounds after the one before it, when
// its input is ready, and the envelope form runs the envelope alongside:
// the curve's arithmetic fills the time the envelope waits on its previous
// sample. Before the loop, the range of the block's levels tells which side
// of each knee they can reach, and only the pieces of a segment that some
// level can select are evaluated.

#include <plugins/dynamic_processor.h>

#include <dsp/dsp.h>
#include <dsp/float_rounding.h>
#include <dsp/vmath.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dynamic_processor_steps.h"

namespace urx
{
    using namespace dynamics_steps;

    namespace
    {
        typedef DynamicProcessor::spline_t   spline_t;
        typedef DynamicProcessor::reaction_t reaction_t;

        // Envelope steps without the finiteness test: a level that is not
        // finite stays so, since a NaN absorbs every later step, and the
        // last level of a block tells whether the checked steps must run.
        // Each level is rounded to float (dsp::as_float), as the one-sample
        // form stores it, so that x87 code gives the same levels too.

        // One attack and one release zone, the default: the coefficient is
        // a choice between two.
        struct two_zones_t
        {
                float ta, tr;

                inline float step(float e, float x) const
                {
                    return dsp::as_float(e + (x - e) * ((x > e) ? ta : tr));
                }
        };

        struct zones_t
        {
                const reaction_t                     *att, *rel;
                size_t                                na, nr;
                const DynamicProcessor::zone_table_t *tables; // release, attack

                inline float step(float e, float x) const
                {
                    return dsp::as_float(follow_level(e, x, zone_tau(att, na, e), zone_tau(rel, nr, e)));
                }
        };

        template <class Zones>
        inline float follow(const Zones &z, float *dst, const float *in, size_t count, float e)
        {
            for (size_t i = 0; i < count; ++i)
                dst[i] = e = z.step(e, in[i]);
            return e;
        }

#if defined(__SSE2__)
        inline __m128 select(__m128 mask, __m128 yes, __m128 no)
        {
            return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
        }

        // The envelope steps in lane 0, where the choice of the coefficient
        // is a mask rather than a jump that a hovering level mispredicts.
        struct two_zone_lanes_t
        {
                __m128 tr, flip; // the release coefficient; its bits that differ from the attack one

                explicit two_zone_lanes_t(const two_zones_t &z):
                    tr(_mm_set_ss(z.tr)), flip(_mm_xor_ps(_mm_set_ss(z.ta), _mm_set_ss(z.tr)))
                {
                }

                inline __m128 step(__m128 e, __m128 x) const
                {
                    const __m128 t = _mm_xor_ps(tr, _mm_and_ps(_mm_cmplt_ss(e, x), flip));
                    return _mm_add_ss(e, _mm_mul_ss(_mm_sub_ss(x, e), t));
                }
        };

        // The zone lists in lane form. The envelope's direction tells which
        // list applies, so only its coefficient is read: the levels of each
        // list compared with the envelope at once, and the coefficient looked
        // up by the comparison's mask in the tables the settings made.
        struct zone_lanes_t
        {
                __m128                                rel_levels, att_levels;
                const DynamicProcessor::zone_table_t *tables; // release, attack: indexed by the envelope rising

                explicit zone_lanes_t(const zones_t &z):
                    rel_levels(_mm_load_ps(z.tables[0].level)),
                    att_levels(_mm_load_ps(z.tables[1].level)),
                    tables(z.tables)
                {
                }

                // Both lists are compared and the direction picks a mask,
                // so that no load waits for the direction.
                inline __m128 step(__m128 e, __m128 x) const
                {
                    const __m128 all  = _mm_shuffle_ps(e, e, 0);
                    const int    rise = _mm_movemask_ps(_mm_cmplt_ss(e, x)) & 1;
                    const int    rel  = _mm_movemask_ps(_mm_cmple_ps(rel_levels, all));
                    const int    att  = _mm_movemask_ps(_mm_cmple_ps(att_levels, all));
                    const int    mask = (rise) ? att : rel;
                    return _mm_add_ss(e, _mm_mul_ss(_mm_sub_ss(x, e), _mm_load_ss(&tables[rise].tau[mask])));
                }
        };

        template <class Zones>
        struct lanes_of;
        template <>
        struct lanes_of<two_zones_t>
        {
                typedef two_zone_lanes_t type;
        };
        template <>
        struct lanes_of<zones_t>
        {
                typedef zone_lanes_t type;
        };

        // Four envelope steps, spelt out: as a loop the envelope moved
        // between two registers at every step.
        template <class Lanes>
        inline __attribute__((always_inline)) void follow_group(const Lanes &l, __m128 &e, float *dst, const float *in)
        {
#pragma GCC unroll 4
            for (size_t i = 0; i < 4; ++i)
            {
                e = l.step(e, _mm_load_ss(&in[i]));
                _mm_store_ss(&dst[i], e);
            }
        }

        // Loop rounds between two steps of one group: the step before has
        // finished by then, so that no round waits for it.
        constexpr size_t STEP_DISTANCE = 2;

        // Where the levels of a block lie against one segment's knee.
        enum reach_t
        {
            REACH_LEFT,  // all at or left of the knee
            REACH_KNEE,  // all inside it
            REACH_RIGHT, // all at or right of it
            REACH_ACROSS // any of them, or unknown
        };

        // The drift of a predicted level range in ln units: more than the
        // rounding of one envelope step, for each step it was predicted
        // across.
        constexpr float REACH_DRIFT = 2e-7f;

        // Where the levels of a block can be.
        struct level_range_t
        {
                float lo, hi; // NaN: not known
                float drift;  // ln units
        };

        typedef DynamicProcessor::knee_bounds_t knee_bounds_t;

        // The range of the clamped magnitudes of finite levels from lo to
        // hi, widened by a drift of at most 1.
        inline void magnitudes_of(const level_range_t &r, float *low, float *top)
        {
            const float alo = fabsf(r.lo), ahi = fabsf(r.hi);
            const float t = (alo > ahi) ? alo : ahi;
            const float l = ((r.lo <= 0.0f) && (r.hi >= 0.0f)) ? 0.0f : ((alo < ahi) ? alo : ahi);
            // While the drift d is at most 1: exp(-d) >= 1 - d, exp(d) <= 1 + 2d.
            *low = clamp_level(l) * (1.0f - r.drift);
            *top = clamp_level(t) * (1.0f + 2.0f * r.drift);
        }

        // The same for any range; false when it is not known.
        inline bool magnitude_range(const level_range_t &r, float *low, float *top)
        {
            if (!((r.lo <= r.hi) && isfinite(r.lo) && isfinite(r.hi) && (r.drift <= 1.0f)))
                return false;
            magnitudes_of(r, low, top);
            return true;
        }

        inline reach_t reach_of(const knee_bounds_t &b, bool known, float low, float top)
        {
            if (!known)
                return REACH_ACROSS;
            if (top < b.start_below)
                return REACH_LEFT;
            // A knee above 1 puts its start right of its stop.
            if ((low > b.stop_above) && (low > b.start_above))
                return REACH_RIGHT;
            if ((low > b.start_above) && (top < b.stop_below))
                return REACH_KNEE;
            return REACH_ACROSS;
        }

        typedef DynamicProcessor::segment_lanes_t segment_lanes_t;
        typedef DynamicProcessor::segment_plan_t  segment_plan_t;

        inline __m128 knee(const segment_lanes_t &s, __m128 lx)
        {
            return _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(s.a), lx), _mm_load_ps(s.b)), lx),
                              _mm_load_ps(s.c));
        }

        // DynamicProcessor::spline_amp.
        inline __m128 first(const segment_lanes_t &s, reach_t reach, __m128 lx)
        {
            const __m128 d = _mm_sub_ps(lx, _mm_load_ps(s.threshold));
            switch (reach)
            {
                case REACH_LEFT: return _mm_add_ps(_mm_mul_ps(d, _mm_load_ps(s.pre_slope)), _mm_load_ps(s.makeup));
                case REACH_RIGHT: return _mm_add_ps(_mm_mul_ps(d, _mm_load_ps(s.post_slope)), _mm_load_ps(s.makeup));
                case REACH_KNEE: return knee(s, lx);
                default: break;
            }
            const __m128 lo = _mm_add_ps(_mm_mul_ps(d, _mm_load_ps(s.pre_slope)), _mm_load_ps(s.makeup));
            const __m128 hi = _mm_add_ps(_mm_mul_ps(d, _mm_load_ps(s.post_slope)), _mm_load_ps(s.makeup));
            const __m128 t  = select(_mm_cmpge_ps(lx, _mm_load_ps(s.knee_stop)), hi, knee(s, lx));
            return select(_mm_cmple_ps(lx, _mm_load_ps(s.knee_start)), lo, t);
        }

        // A later segment, 0 left of its knee, added to g; the curve leaves
        // out those that no level passes.
        inline __m128 add_next(const segment_lanes_t &s, reach_t reach, __m128 g, __m128 lx)
        {
            switch (reach)
            {
                case REACH_RIGHT:
                    return _mm_add_ps(g, _mm_mul_ps(_mm_sub_ps(lx, _mm_load_ps(s.threshold)), _mm_load_ps(s.post_slope)));
                case REACH_KNEE: return _mm_add_ps(g, knee(s, lx));
                default: break;
            }
            const __m128 hi = _mm_mul_ps(_mm_sub_ps(lx, _mm_load_ps(s.threshold)), _mm_load_ps(s.post_slope));
            const __m128 t  = select(_mm_cmpge_ps(lx, _mm_load_ps(s.knee_stop)), hi, knee(s, lx));
            return _mm_add_ps(g, _mm_andnot_ps(_mm_cmple_ps(lx, _mm_load_ps(s.knee_start)), t));
        }

        // Whether a range of levels stays in the plan's cell, where each
        // bound reach_of compares with stays on the side it was on; a NaN
        // bound fails every compare and bounds nothing.
        inline bool in_cell(const segment_plan_t &p, float low, float top)
        {
            return (low > p.low_above) && (low <= p.low_upto) && (top >= p.top_from) && (top < p.top_below);
        }

        // The cell of level ranges in which the pieces of a plan hold: where
        // each bound reach_of compares with stays on the side it is now; a
        // NaN bound fails every compare and bounds nothing.
        void plan_cell(segment_plan_t *plan, const knee_bounds_t *bounds, size_t count, float low, float top)
        {
            float low_above = -INFINITY, low_upto = INFINITY, top_from = -INFINITY, top_below = INFINITY;
            auto  side_of_low = [&](float v)
            {
                if (low > v)
                    low_above = (v > low_above) ? v : low_above;
                else if (low <= v)
                    low_upto = (v < low_upto) ? v : low_upto;
            };
            auto side_of_top = [&](float v)
            {
                if (top < v)
                    top_below = (v < top_below) ? v : top_below;
                else if (top >= v)
                    top_from = (v > top_from) ? v : top_from;
            };
            for (size_t j = 0; j < count; ++j)
            {
                side_of_low(bounds[j].start_above);
                side_of_low(bounds[j].stop_above);
                side_of_top(bounds[j].start_below);
                side_of_top(bounds[j].stop_below);
            }
            plan->low_above = low_above;
            plan->low_upto  = low_upto;
            plan->top_from  = top_from;
            plan->top_below = top_below;
        }

        // The pieces a known range of levels selects, and their cell. Out of
        // line: most blocks take their plan again.
        __attribute__((noinline)) void choose_plan(segment_plan_t *plan, const knee_bounds_t *bounds, size_t count, float low, float top)
        {
            size_t n = 0;
            for (size_t j = 0; j < count; ++j)
            {
                const reach_t r = reach_of(bounds[j], true, low, top);
                // A later segment adds 0 left of its knee.
                if ((j > 0) && (r == REACH_LEFT))
                    continue;
                plan->index[n]   = uint8_t(j);
                plan->reach[n++] = uint8_t(r);
            }
            plan->count = uint8_t(n);
            plan_cell(plan, bounds, count, low, top);
        }

        // Far enough inside the limits of the clamp that no rounding reaches them.
        inline bool within_limits(const level_range_t &levels)
        {
            return (levels.lo > LEVEL_MIN * 2.0f) && (levels.hi < LEVEL_MAX * 0.5f);
        }

        // The three steps of the curve on groups of four values held in
        // gain, each step in place: levels to logarithms, to log gains, to
        // gain factors.
        class curve_lanes_t
        {
            private:
                // The first segment, then the later ones some level reaches.
                const segment_lanes_t *s[DynamicProcessor::DOTS];
                reach_t                reach[DynamicProcessor::DOTS];
                size_t                 n;
                float                 *gain;
                bool                   in_limits; // every level is a magnitude within the clamp

                // The choice made, and its cell. Out of line: most blocks
                // take their plan again.
                __attribute__((noinline)) void make_plan(segment_plan_t *plan, const knee_bounds_t *bounds, size_t count, float low, float top) const
                {
                    plan->count = uint8_t(n);
                    for (size_t j = 0; j < n; ++j)
                    {
                        plan->index[j] = uint8_t(s[j] - s[0]);
                        plan->reach[j] = uint8_t(reach[j]);
                    }
                    plan_cell(plan, bounds, count, low, top);
                }

            public:
                // Inline, like the steps: a block of a few groups paid for the call.
                // With a plan, a range in its cell takes its pieces again, and
                // any other known range leaves its own there.
                __attribute__((always_inline)) curve_lanes_t(const segment_lanes_t *lanes, const knee_bounds_t *bounds, size_t count, float *dst,
                                                             const level_range_t &levels, segment_plan_t *plan):
                    n(0),
                    gain(dst)
                {
                    float      low = 0.0f, top = 0.0f;
                    const bool known = magnitude_range(levels, &low, &top);
                    in_limits        = known && within_limits(levels);
                    if ((plan != nullptr) && known && in_cell(*plan, low, top))
                    {
                        n = plan->count;
                        for (size_t j = 0; j < n; ++j)
                        {
                            s[j]     = &lanes[plan->index[j]];
                            reach[j] = reach_t(plan->reach[j]);
                        }
                        return;
                    }
                    for (size_t j = 0; j < count; ++j)
                    {
                        const reach_t r = reach_of(bounds[j], known, low, top);
                        // A later segment adds 0 left of its knee.
                        if ((j > 0) && (r == REACH_LEFT))
                            continue;
                        s[n]       = &lanes[j];
                        reach[n++] = r;
                    }
                    if ((plan != nullptr) && known)
                        make_plan(plan, bounds, count, low, top);
                }

                inline void log_step(size_t k, __m128 level)
                {
                    if (!in_limits)
                    {
                        const limit_lanes_t &c = LIMIT_LANES;
                        const __m128         a = _mm_and_ps(level, _mm_load_ps(reinterpret_cast<const float *>(c.magnitude)));
                        level                  = _mm_min_ps(_mm_max_ps(a, _mm_load_ps(c.level_min)), _mm_load_ps(c.level_max));
                    }
                    _mm_storeu_ps(&gain[k * 4], dsp::vmath::log(level));
                }

                // Inline: a call per group cost more than its branches.
                inline __attribute__((always_inline)) void segment_step(size_t k)
                {
                    const __m128 lx = _mm_loadu_ps(&gain[k * 4]);
                    __m128       g  = _mm_add_ps(_mm_setzero_ps(), first(*s[0], reach[0], lx));
                    for (size_t j = 1; j < n; ++j)
                        g = add_next(*s[j], reach[j], g, lx);
                    _mm_storeu_ps(&gain[k * 4], g);
                }

                inline void exp_step(size_t k)
                {
                    const __m128 g = dsp::vmath::exp(_mm_loadu_ps(&gain[k * 4]));
                    _mm_storeu_ps(&gain[k * 4], _mm_min_ps(g, _mm_load_ps(LIMIT_LANES.gain_max)));
                }
        };

        // Too few groups to stagger the steps: the envelope of the whole
        // block first, then each step of the curve over all groups in turn,
        // which chooses how to evaluate a segment once per block rather than
        // once per group. The curve then knows the levels
        // themselves rather than where the envelope can take them. A level
        // that is not finite makes the last one so too, and then the block
        // is done again with the checked steps: the curve is left out.
        constexpr size_t SHORT_GROUPS = 3 * STEP_DISTANCE;

        // Makes the step after it read the constants of the vector math
        // from memory for each group: held across the groups, more of them
        // than there are registers, they were loaded and spilled before the
        // first, which cost as much as the groups' own loads.
        inline __attribute__((always_inline)) void keep_constants_in_memory()
        {
            __asm__ volatile("" ::
                                 : "memory");
        }

        template <bool in_limits>
        inline __attribute__((always_inline)) void log_groups(__m128 *lx, const float *env, size_t groups)
        {
#pragma GCC unroll 5
            for (size_t k = 0; k < groups; ++k)
            {
                __m128 level = _mm_loadu_ps(&env[k * 4]);
                if (!in_limits)
                {
                    const limit_lanes_t &c = LIMIT_LANES;
                    const __m128         a = _mm_and_ps(level, _mm_load_ps(reinterpret_cast<const float *>(c.magnitude)));
                    level                  = _mm_min_ps(_mm_max_ps(a, _mm_load_ps(c.level_min)), _mm_load_ps(c.level_max));
                }
                keep_constants_in_memory();
                lx[k] = dsp::vmath::log(level);
            }
        }

        template <reach_t reach>
        inline __attribute__((always_inline)) void first_groups(__m128 *g, const segment_lanes_t &s, const __m128 *lx, size_t groups)
        {
#pragma GCC unroll 5
            for (size_t k = 0; k < groups; ++k)
                g[k] = _mm_add_ps(_mm_setzero_ps(), first(s, reach, lx[k]));
        }

        template <reach_t reach>
        inline __attribute__((always_inline)) void next_groups(__m128 *g, const segment_lanes_t &s, const __m128 *lx, size_t groups)
        {
#pragma GCC unroll 5
            for (size_t k = 0; k < groups; ++k)
                g[k] = add_next(s, reach, g[k], lx[k]);
        }

        // The curve of a short block's groups from its levels in env.
        template <size_t groups>
        inline __attribute__((always_inline)) void reduce_groups(float *gain, const float *env, const level_range_t &levels,
                                                                 const segment_lanes_t *lanes, const segment_plan_t *plan)
        {
            static_assert(groups < SHORT_GROUPS, "a short block");
            __m128 lx[groups], g[groups];
            if (within_limits(levels))
                log_groups<true>(lx, env, groups);
            else
                log_groups<false>(lx, env, groups);

            const segment_lanes_t &s0 = lanes[0]; // the first piece is always the first segment
            switch (reach_t(plan->reach[0]))
            {
                case REACH_LEFT: first_groups<REACH_LEFT>(g, s0, lx, groups); break;
                case REACH_RIGHT: first_groups<REACH_RIGHT>(g, s0, lx, groups); break;
                case REACH_KNEE: first_groups<REACH_KNEE>(g, s0, lx, groups); break;
                default: first_groups<REACH_ACROSS>(g, s0, lx, groups); break;
            }
            for (size_t j = 1; j < plan->count; ++j)
            {
                const segment_lanes_t &s = lanes[plan->index[j]];
                switch (reach_t(plan->reach[j]))
                {
                    case REACH_RIGHT: next_groups<REACH_RIGHT>(g, s, lx, groups); break;
                    case REACH_KNEE: next_groups<REACH_KNEE>(g, s, lx, groups); break;
                    default: next_groups<REACH_ACROSS>(g, s, lx, groups); break;
                }
            }

#pragma GCC unroll 5
            for (size_t k = 0; k < groups; ++k)
            {
                keep_constants_in_memory();
                const __m128 f = dsp::vmath::exp(g[k]);
                _mm_storeu_ps(&gain[k * 4], _mm_min_ps(f, _mm_load_ps(LIMIT_LANES.gain_max)));
            }
        }

        // A short block of a given number of groups, and the samples after them.
        template <size_t groups, class Zones>
        inline __attribute__((always_inline)) float follow_then_reduce(const Zones &z, float *gain, float *env, const float *in,
                                                                       size_t count, float start, const segment_lanes_t *lanes,
                                                                       const knee_bounds_t *bounds, size_t n, segment_plan_t *plan)
        {
            constexpr size_t                     whole = groups * 4;
            const typename lanes_of<Zones>::type l(z);
            __m128                               e = _mm_set_ss(start);
            follow_group(l, e, env, in);
            __m128 lo = _mm_loadu_ps(env), hi = lo;
#pragma GCC unroll 5
            for (size_t k = 1; k < groups; ++k)
            {
                follow_group(l, e, &env[k * 4], &in[k * 4]);
                const __m128 x = _mm_loadu_ps(&env[k * 4]);
                lo             = _mm_min_ps(lo, x);
                hi             = _mm_max_ps(hi, x);
            }
            const float last = follow(z, &env[whole], &in[whole], count - whole, _mm_cvtss_f32(e));
            if (!isfinite(last))
                return last;

            lo                         = _mm_min_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)));
            hi                         = _mm_max_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)));
            lo                         = _mm_min_ss(lo, _mm_movehl_ps(lo, lo));
            hi                         = _mm_max_ss(hi, _mm_movehl_ps(hi, hi));
            const level_range_t levels = { _mm_cvtss_f32(lo), _mm_cvtss_f32(hi), 0.0f };
            float               low = 0.0f, top = 0.0f;
            magnitudes_of(levels, &low, &top);
            if (!in_cell(*plan, low, top))
                choose_plan(plan, bounds, n, low, top);
            reduce_groups<groups>(gain, env, levels, lanes, plan);
            return last;
        }

        // The number of groups as a constant, so that every loop of the
        // block is spelt out and the curve holds its groups in registers.
        template <class Zones>
        inline float follow_then_reduce(const Zones &z, float *gain, float *env, const float *in, size_t count, float start,
                                        const segment_lanes_t *lanes, const knee_bounds_t *bounds, size_t n, segment_plan_t *plan)
        {
            switch (count / 4)
            {
                case 0: return follow(z, env, in, count, start);
                case 1: return follow_then_reduce<1>(z, gain, env, in, count, start, lanes, bounds, n, plan);
                case 2: return follow_then_reduce<2>(z, gain, env, in, count, start, lanes, bounds, n, plan);
                case 3: return follow_then_reduce<3>(z, gain, env, in, count, start, lanes, bounds, n, plan);
                case 4: return follow_then_reduce<4>(z, gain, env, in, count, start, lanes, bounds, n, plan);
                default: return follow_then_reduce<5>(z, gain, env, in, count, start, lanes, bounds, n, plan);
            }
        }

        // Envelope and gain of groups of four; returns the last level. Out
        // of line, with the envelope's lanes as a value of its own: inlined
        // in process, or reading them through a reference that the stores
        // to the blocks may alias, its loop held fewer of its values in
        // registers.
        template <class Lanes>
        __attribute__((noinline)) float follow_and_reduce(const Lanes l, float *gain, float *env, const float *in,
                                                          size_t groups, float start, const segment_lanes_t *lanes, const knee_bounds_t *bounds,
                                                          size_t n, segment_plan_t *plan, const level_range_t &levels)
        {
            constexpr size_t D = STEP_DISTANCE;
            curve_lanes_t    curve(lanes, bounds, n, gain, levels, plan);
            __m128           e = _mm_set_ss(start);
            // Inline: in a small block every round goes through it.
            auto round = [&](size_t k) __attribute__((always_inline))
            {
                if (k >= 3 * D)
                    curve.exp_step(k - 3 * D);
                if ((k >= 2 * D) && (k < groups + 2 * D))
                    curve.segment_step(k - 2 * D);
                if ((k >= D) && (k < groups + D))
                    curve.log_step(k - D, _mm_loadu_ps(&env[(k - D) * 4]));
                if (k < groups)
                    follow_group(l, e, &env[k * 4], &in[k * 4]);
            };

            // The rounds where every step has a group run without the tests.
            size_t k = 0;
            for (; k < 3 * D; ++k)
                round(k);
            for (; k < groups; ++k)
            {
                curve.exp_step(k - 3 * D);
                curve.segment_step(k - 2 * D);
                curve.log_step(k - D, _mm_loadu_ps(&env[(k - D) * 4]));
                follow_group(l, e, &env[k * 4], &in[k * 4]);
            }
            for (; k < groups + 3 * D; ++k)
                round(k);
            return _mm_cvtss_f32(e);
        }
        // Where count envelope steps from e over the levels in can take the
        // envelope: each step covers at most tau of the way to its input, so
        // all of them at most count * tau of the way to the farthest input.
        // tau is the largest coefficient of the lists, NaN when one is not
        // in [0, 1]: only those keep each envelope level between the one
        // before and the input.
        inline level_range_t envelope_range(float tau, const float *in, size_t count, float e)
        {
            level_range_t r = { NAN, NAN, REACH_DRIFT * float(count) };
            if ((count == 0) || (!(tau >= 0.0f)))
                return r;

            float xlo = 0.0f, xhi = 0.0f;
            dsp::minmax(in, count, &xlo, &xhi);
            if ((e >= 0.0f) && (xlo >= 0.0f))
            {
                // Sums of non-negative parts: no cancellation to round.
                const double f = (double(tau) * double(count) < 1.0) ? double(tau) * double(count) : 1.0;
                r.lo           = (xlo < e) ? float(double(e) * (1.0 - f) + double(xlo) * f) : e;
                r.hi           = (xhi > e) ? float(double(e) * (1.0 - f) + double(xhi) * f) : e;
            }
            else
            {
                r.lo = (xlo < e) ? xlo : e;
                r.hi = (xhi > e) ? xhi : e;
            }
            return r;
        }

#endif

        // Envelope of a block into env, the gain of its groups of four into
        // gain; returns the last level.
        template <class Zones>
        inline float follow_block(const Zones &z, float tau, float *gain, float *env, const float *in,
                                  size_t count, size_t whole, float e, const DynamicProcessor::segment_lanes_t *lanes,
                                  const DynamicProcessor::knee_bounds_t *bounds, size_t n, DynamicProcessor::segment_plan_t *plan)
        {
#if defined(__SSE2__)
            if (whole > 0)
            {
                typename lanes_of<Zones>::type l(z);
                e = follow_and_reduce(l, gain, env, in, whole / 4, e, lanes, bounds, n, plan, envelope_range(tau, in, whole, e));
            }
#else
            (void) tau;
            (void) gain;
            (void) lanes;
            (void) bounds;
            (void) n;
            (void) plan;
#endif
            return follow(z, &env[whole], &in[whole], count - whole, e);
        }

    }

    void DynamicProcessor::reduction(float *dst, const float *src, size_t count) const
    {
        const size_t n = spline_count;
        if (n == 0)
        {
            dsp::fill_one(dst, count); // exp(0) of an empty sum
            return;
        }

        size_t i = 0;
#if defined(__SSE2__)
        // The levels are not known ahead (a NaN among them would count as
        // the lowest), so every segment is evaluated whole.
        constexpr size_t D = STEP_DISTANCE;
        curve_lanes_t    curve(lanes, knee_bounds, n, dst, level_range_t{ NAN, NAN, 0.0f }, nullptr);
        const size_t     groups = count / 4;
        auto             round  = [&](size_t k)
        {
            if (k >= 2 * D)
                curve.exp_step(k - 2 * D);
            if ((k >= D) && (k < groups + D))
                curve.segment_step(k - D);
            if (k < groups)
                curve.log_step(k, _mm_loadu_ps(&src[k * 4]));
        };
        size_t k = 0;
        for (; k < 2 * D; ++k)
            round(k);
        for (; k < groups; ++k)
        {
            curve.exp_step(k - 2 * D);
            curve.segment_step(k - D);
            curve.log_step(k, _mm_loadu_ps(&src[k * 4]));
        }
        for (; k < groups + 2 * D; ++k)
            round(k);
        i = groups * 4;
#endif
        for (; i < count; ++i)
            dst[i] = reduction_of(splines, n, src[i]);
    }

    void DynamicProcessor::process(float *gain, float *env, const float *in, size_t count)
    {
        // The envelope goes where it is asked for, or into gain, which the
        // curve then turns into factors in place.
        float *e_out = (env != nullptr) ? env : gain;
#if defined(__SSE2__)
        if ((spline_count > 0) && (count < SHORT_GROUPS * 4))
        {
            process_short_block(gain, e_out, in, count);
            return;
        }
#endif
        process_long_block(gain, e_out, in, count);
    }

    void DynamicProcessor::process_long_block(float *gain, float *env, const float *in, size_t count)
    {
        const size_t n = spline_count;
#if defined(__SSE2__)
        const size_t whole = (n > 0) ? count & ~size_t(3) : 0;
#else
        const size_t whole = 0;
#endif

        const zones_t z = { attack, release, attack_count, release_count, zone_tables };

        float e;
        if ((z.na == 1) && (z.nr == 1))
            e = follow_block(two_zones_t{ z.att[0].tau, z.rel[0].tau }, tau_top, gain, env, in, count, whole, env_level, lanes, knee_bounds, n, &plan);
        else
            e = follow_block(z, tau_top, gain, env, in, count, whole, env_level, lanes, knee_bounds, n, &plan);

        if (isfinite(e))
        {
            if (n == 0)
                dsp::fill_one(gain, count); // exp(0) of an empty sum
            else
                for (size_t i = whole; i < count; ++i)
                    gain[i] = reduction_of(splines, n, env[i]);
        }
        else
            e = process_checked(gain, env, in, count);
        env_level = e;
    }

#if defined(__SSE2__)
    void DynamicProcessor::process_short_block(float *gain, float *env, const float *in, size_t count)
    {
        const size_t whole = count & ~size_t(3), n = spline_count;
        float        e;
        if ((attack_count == 1) && (release_count == 1))
            e = follow_then_reduce(two_zones_t{ attack[0].tau, release[0].tau }, gain, env, in, count, env_level, lanes, knee_bounds, n, &plan);
        else
            e = follow_then_reduce(zones_t{ attack, release, attack_count, release_count, zone_tables }, gain, env, in, count, env_level,
                                   lanes, knee_bounds, n, &plan);
        if (isfinite(e))
            for (size_t i = whole; i < count; ++i)
                gain[i] = reduction_of(splines, n, env[i]);
        else
            e = process_checked(gain, env, in, count);
        env_level = e;
    }
#endif

    float DynamicProcessor::process_checked(float *gain, float *env, const float *in, size_t count) const
    {
        // A bad level came in: the checked steps restart it from 0.
        float e = env_level;
        for (size_t i = 0; i < count; ++i)
            env[i] = e = follow_zones(attack, attack_count, release, release_count, e, in[i]);
        reduction(gain, env, count);
        return e;
    }
}
