#ifndef URX_PLUGINS_DYNAMIC_PROCESSOR_H_
#define URX_PLUGINS_DYNAMIC_PROCESSOR_H_

#include <stddef.h>
#include <stdint.h>

namespace urx
{
    // One user dot of the transfer curve. Any negative (or NaN) field
    // disables it; -1 in all three is the disabled form the unit writes.
    struct dyndot_t
    {
            float in_level;  // input level of the dot (its threshold)
            float out_level; // output level the curve gives at in_level
            float knee;      // gain <= 1: the knee spans in_level*knee .. in_level/knee
    };

    // Gain computer of the dynamic processor: a transfer curve through up to
    // four dots with soft knees, a ratio below the lowest and above the
    // highest dot, and an envelope whose attack and release times depend on
    // the envelope level. Setters only store; update_settings derives. Audio
    // thread only; another thread draws a copy of the curve (curve_t).
    class DynamicProcessor
    {
        public:
            // One log-domain segment; the curve's log gain is their sum.
            struct spline_t
            {
                    float pre_slope;    // log-gain slope left of the knee
                    float post_slope;   // log-gain slope right of the knee
                    float knee_start;   // ln level where the knee starts
                    float knee_stop;    // ln level where the knee ends
                    float threshold;    // ln level of the dot
                    float makeup;       // log gain at the threshold
                    float knee_poly[3]; // log gain = (a*lx + b)*lx + c inside the knee
            };

            // One zone of the envelope: from level on, tau applies. While the
            // list is built, tau holds the time in milliseconds.
            struct reaction_t
            {
                    float level;
                    float tau;
            };

            static constexpr size_t DOTS      = 4;
            static constexpr size_t REACTIONS = 5;

            // The soft-knee curve as a value, for a thread that draws it
            // while the unit goes on changing: a copy evaluates alone.
            struct curve_t
            {
                    spline_t splines[DOTS];
                    size_t   count;  // 0: the 1:1 line
                    uint64_t serial; // of the unit's segments it holds, 0 for none

                    // Any thread that owns the copy: output levels with soft knees.
                    void apply(float *dst, const float *src, size_t n) const;
            };

            // A segment's fields four times over, as the block form's lanes
            // read them: made when the segments change, not per block.
            struct alignas(16) segment_lanes_t
            {
                    float threshold[4], pre_slope[4], post_slope[4], makeup[4];
                    float knee_start[4], knee_stop[4], a[4], b[4], c[4];
            };

            // The edges of a segment's knee as linear levels, each moved
            // down and up by a margin: from the range of a block's levels
            // alone, with no logarithm, the block form tells which pieces
            // of the segment some level can select.
            struct knee_bounds_t
            {
                    float start_below, start_above;
                    float stop_below, stop_above;
            };

            // A reaction list as the block form's envelope reads it, made
            // when the settings change: the levels above the default in one
            // group (NaN where there is none, which no compare passes) and
            // the coefficient of each mask of that group's comparison with
            // the envelope, the entry of its highest set bit or the default.
            struct alignas(16) zone_table_t
            {
                    float level[4];
                    float tau[16];
            };

            // The pieces of the segments that the levels of a block could
            // select (indexes and reaches, as the block form counts them),
            // and the cell of level ranges in which that choice holds: a
            // later block whose range stays in the cell takes it again.
            struct segment_plan_t
            {
                    uint8_t index[DOTS];
                    uint8_t reach[DOTS];
                    uint8_t count;
                    float   low_above, low_upto; // low > low_above and low <= low_upto; NaN: no plan
                    float   top_from, top_below; // top >= top_from and top < top_below
            };

        private:
            dyndot_t        dots[DOTS];
            float           attack_levels[DOTS];
            float           release_levels[DOTS];
            float           attack_times[REACTIONS]; // [0] default, [i + 1] for level i
            float           release_times[REACTIONS];
            float           in_ratio;
            float           out_ratio;
            spline_t        splines[DOTS];
            segment_lanes_t lanes[DOTS];       // of the splines
            knee_bounds_t   knee_bounds[DOTS]; // of the splines
            reaction_t      attack[REACTIONS];
            reaction_t      release[REACTIONS];
            zone_table_t    zone_tables[2]; // of the lists: release, attack
            segment_plan_t  plan;           // of the last block, for the segments as they are
            uint8_t         spline_count;
            uint8_t         attack_count;
            uint8_t         release_count;
            bool            skips_left;   // curve(float) may leave out the later segments left of their knees, and the slots after them
            uint64_t        curve_serial; // counts the changes of the segments, from 1
            float           tau_top;      // the lists' largest coefficient, NaN when one is outside [0, 1]
            float           env_level;
            size_t          sample_rate;
            bool            dirty;

        public:
            DynamicProcessor();
            ~DynamicProcessor();

        public:
            // Audio thread: false for i > 3.
            bool set_dot(size_t i, float in, float out, float knee);
            // Audio thread: null disables the dot; false for i > 3.
            bool set_dot(size_t i, const dyndot_t *dot);
            void set_in_ratio(float r);
            void set_out_ratio(float r);

            // Audio thread: i <= 3, larger indexes are ignored.
            void set_attack_level(size_t i, float level);
            void set_release_level(size_t i, float level);
            // Audio thread: i <= 4 (0 is the default time), milliseconds.
            void set_attack_time(size_t i, float ms);
            void set_release_time(size_t i, float ms);
            void set_sample_rate(size_t sr);

            bool modified() const { return dirty; }

            // Audio thread: rebuilds the reaction lists and the segments.
            void update_settings();

            // Audio thread: the current curve into dst, unless dst holds it.
            void copy_curve(curve_t *dst) const;

            // Output level with soft knees; any thread that owns the unit.
            float curve(float x) const;
            void  curve(float *dst, const float *src, size_t count) const;
            // Output level with hard knees.
            float model(float x) const;
            void  model(float *dst, const float *src, size_t count) const;
            // Gain factor with soft knees, at most +48 dB; dst may equal src.
            float reduction(float x) const;
            void  reduction(float *dst, const float *src, size_t count) const;

            // Audio thread: envelope of the levels in, gain factors into gain,
            // the envelope into env when it is not null.
            void process(float *gain, float *env, const float *in, size_t count);
            // Audio thread: returns the gain factor, the envelope into *env.
            float process(float *env, float x);

            // Log gain of one segment with its soft knee, and with the hard
            // corner; inline, since every read-out runs them per level.
            static float spline_amp(const spline_t *s, float lx)
            {
                if (lx <= s->knee_start)
                    return (lx - s->threshold) * s->pre_slope + s->makeup;
                if (lx >= s->knee_stop)
                    return (lx - s->threshold) * s->post_slope + s->makeup;
                return (s->knee_poly[0] * lx + s->knee_poly[1]) * lx + s->knee_poly[2];
            }

            static float spline_model(const spline_t *s, float lx)
            {
                if (lx <= s->threshold)
                    return (lx - s->threshold) * s->pre_slope + s->makeup;
                return (lx - s->threshold) * s->post_slope + s->makeup;
            }

            static float solve_reaction(const reaction_t *r, float e, size_t n);

            // Sorts the segments by threshold, drops a segment whose threshold
            // equals the one before it, derives the log-domain fields and
            // returns the number of segments kept.
            size_t sort_splines(spline_t *s, size_t n);
            // Sorts a reaction list by level and turns times into coefficients.
            void sort_reactions(reaction_t *r, size_t n);

        private:
            // The block forms of process, the envelope into env: for a block
            // of fewer groups of four than the steps are staggered over, and
            // for any other.
            void process_short_block(float *gain, float *env, const float *in, size_t count);
            void process_long_block(float *gain, float *env, const float *in, size_t count);
            // The block again from the last good level, with the checked
            // steps; returns the last level.
            float process_checked(float *gain, float *env, const float *in, size_t count) const;
    };
}

#endif // URX_PLUGINS_DYNAMIC_PROCESSOR_H_
