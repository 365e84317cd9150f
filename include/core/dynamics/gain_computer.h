#ifndef URX_CORE_DYNAMICS_GAIN_COMPUTER_H_
#define URX_CORE_DYNAMICS_GAIN_COMPUTER_H_

#include <core/dynamics/knee_curve.h>

#include <stddef.h>

namespace urx
{
    // What the compressor and the expander share: their settings, the
    // attack/release follower of the level the caller supplies (the rectified
    // sidechain) and the soft-knee curve; they differ only in how the curve
    // bends. Setters only store and flag; the owner calls the unit's
    // update_settings before the next processing call when modified() is
    // true. Owns no buffers. Audio thread.
    class GainComputer
    {
        protected:
            float  threshold;         // linear
            float  release_threshold; // envelope level above which release may apply
            float  attack;            // ms
            float  release;           // ms
            float  knee;              // below 1: threshold*knee .. threshold/knee
            float  ratio;
            size_t sample_rate;
            bool   upward;

            float        envelope;
            float        tau_attack;
            float        tau_release;
            knee_curve_t curve_model;
            float        level_floor;   // levels are limited to [floor, ceiling]
            float        level_ceiling; // before the logarithm
            bool         update_pending;

        protected:
            explicit GainComputer(bool upward);
            ~GainComputer();

            // Derives the follower and the curve; clears the pending flag.
            void update(float slope, bool rising, float floor, float ceiling);
            // Gain factors of the static curve.
            void  gain(float *out, const float *in, size_t samples) const;
            float gain(float in) const;

        public:
            // Audio thread: store a setting.
            void set_threshold(float value);
            void set_release_threshold(float value);
            void set_attack(float ms);
            void set_release(float ms);
            void set_knee(float value);
            void set_ratio(float value);
            void set_sample_rate(size_t sr);
            void set_upward(bool value);

            // Audio thread: true when update_settings must run before processing.
            bool modified() const { return update_pending; }

            // Audio thread: gain factors of a level block into out, the
            // envelope into env when it is not null; out may be in.
            void process(float *out, float *env, const float *in, size_t samples);
            // Audio thread: one sample; returns the gain factor.
            float process(float *env, float in);

            // Audio thread: output level of the static curve.
            void  curve(float *out, const float *in, size_t samples) const;
            float curve(float in) const;
    };
}

#endif // URX_CORE_DYNAMICS_GAIN_COMPUTER_H_
