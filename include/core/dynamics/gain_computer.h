#ifndef URX_CORE_DYNAMICS_GAIN_COMPUTER_H_
#define URX_CORE_DYNAMICS_GAIN_COMPUTER_H_

#include <core/dynamics/knee_curve.h>

#include <stddef.h>

namespace urx
{
    // Settings, envelope follower and knee curve that the compressor and the
    // expander share; they differ only in how the curve bends. Setters only
    // store and flag; the owner calls the unit's update_settings before the
    // next processing call when modified() is true. Audio thread.
    class GainComputer
    {
        protected:
            float           threshold;          // linear
            float           release_threshold;  // envelope level above which release may apply
            float           attack;             // ms
            float           release;            // ms
            float           knee;               // below 1: threshold*knee .. threshold/knee
            float           ratio;
            size_t          sample_rate;
            bool            upward;

            float           envelope;
            float           tau_attack;
            float           tau_release;
            knee_curve_t    curve_model;
            bool            update_pending;

        protected:
            explicit GainComputer(bool upward);
            ~GainComputer();

            // Coefficients of the follower; clears the pending flag.
            void            update_follower();
            // Envelope of each sample into out, then a copy into env when it
            // is not null.
            void            follow(float *out, float *env, const float *in, size_t samples);
            float           follow(float *env, float in);

        public:
            // Audio thread: store a setting.
            void            set_threshold(float value);
            void            set_release_threshold(float value);
            void            set_attack(float ms);
            void            set_release(float ms);
            void            set_knee(float value);
            void            set_ratio(float value);
            void            set_sample_rate(size_t sr);
            void            set_upward(bool value);

            // Audio thread: true when update_settings must run before processing.
            bool            modified() const { return update_pending; }
    };
}

#endif // URX_CORE_DYNAMICS_GAIN_COMPUTER_H_
