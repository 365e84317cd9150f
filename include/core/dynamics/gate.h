#ifndef URX_CORE_DYNAMICS_GATE_H_
#define URX_CORE_DYNAMICS_GATE_H_

#include <stddef.h>

namespace urx
{
    // Noise-gate gain computer with hysteresis: an attack/release follower of
    // the level the caller supplies, mapped through the opening curve while
    // the gate is closed and through the closing curve while it is open. Each
    // curve goes from the reduction gain below its zone to unity at its
    // threshold through a cubic in the log domain. Setters only store;
    // update_settings derives. Owns no buffers. Audio thread.
    class Gate
    {
        public:
            // Curve indexes: also the gate's state while that curve is in use.
            static constexpr size_t OPENING = 0; // used while closed
            static constexpr size_t CLOSING = 1; // used while open

        private:
            struct curve_t
            {
                    float threshold; // unity gain from here on
                    float zone;      // below 1: the transition starts at threshold*zone
                    float zone_start;
                    float zone_end;
                    float log_zone_start;
                    float log_zone_end;
                    float cubic[4]; // ln output = ((c0*L + c1)*L + c2)*L + c3 in the zone
            };

        private:
            curve_t curves[2];
            float   attack;  // ms
            float   release; // ms
            float   tau_attack;
            float   tau_release;
            float   reduction; // gain below the zone
            float   envelope;
            size_t  sample_rate;
            size_t  state; // OPENING (closed) or CLOSING (open)
            bool    update_pending;

        private:
            static float  curve_gain(const curve_t &c, float reduction, float x);
            static float  curve_output(const curve_t &c, float reduction, float x);
            static size_t next_state(const curve_t &c, size_t state, float env, bool at_edges);
            // Gains (or output levels) of one curve for a block.
            void map(float *out, const float *in, size_t samples, bool hysteresis, bool output) const;

        public:
            Gate();
            ~Gate();

        public:
            // Audio thread: store a setting of one curve (OPENING or CLOSING);
            // other indexes are ignored.
            void set_threshold(size_t curve, float value);
            void set_zone(size_t curve, float value);
            // Audio thread: store a setting.
            void set_reduction(float value);
            void set_attack(float ms);
            void set_release(float ms);
            void set_sample_rate(size_t sr);

            // Audio thread: true when update_settings must run before processing.
            bool modified() const { return update_pending; }
            // Audio thread: coefficients and both curves.
            void update_settings();

            // Audio thread: gain factors of a level block into out, the
            // envelope into env when it is not null; out may be in. The state
            // switches when the envelope reaches a zone edge.
            void process(float *out, float *env, const float *in, size_t samples);
            // Audio thread: one sample; returns the gain factor. The state
            // switches when the envelope passes a zone edge.
            float process(float *env, float in);

            // Audio thread: gain of the curve in use, or of the closing curve
            // when hysteresis is true and of the opening one otherwise.
            float amplification(float level) const;
            float amplification(float level, bool hysteresis) const;
            void  amplification(float *out, const float *in, size_t samples, bool hysteresis) const;

            // Audio thread: output level of the chosen curve.
            float curve(float level, bool hysteresis) const;
            void  curve(float *out, const float *in, size_t samples, bool hysteresis) const;
    };
}

#endif // URX_CORE_DYNAMICS_GATE_H_
