#ifndef URX_CORE_DYNAMICS_EXPANDER_H_
#define URX_CORE_DYNAMICS_EXPANDER_H_

#include <core/dynamics/gain_computer.h>

#include <stddef.h>

namespace urx
{
    // Single-band expander gain computer: the compressor's follower with a
    // curve of slope `ratio` that pushes levels above the threshold further
    // up (upward, the default) or those below it further down (downward).
    // Silence keeps a gain of 1 in both modes. Owns no buffers. Audio thread.
    class Expander: public GainComputer
    {
        public:
            Expander();
            ~Expander();

        public:
            // Audio thread: derives the coefficients and the curve.
            void            update_settings();

            // Audio thread: gain factors of a level block into out, the
            // envelope into env when it is not null; out may be in.
            void            process(float *out, float *env, const float *in, size_t samples);
            // Audio thread: one sample; returns the gain factor.
            float           process(float *env, float in);

            // Audio thread: output level of the static curve.
            void            curve(float *out, const float *in, size_t samples) const;
            float           curve(float in) const;

            // Audio thread: gain factor of the static curve, curve(x)/x.
            void            amplification(float *out, const float *in, size_t samples) const;
            float           amplification(float in) const;
    };
}

#endif // URX_CORE_DYNAMICS_EXPANDER_H_
