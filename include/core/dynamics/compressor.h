#ifndef URX_CORE_DYNAMICS_COMPRESSOR_H_
#define URX_CORE_DYNAMICS_COMPRESSOR_H_

#include <core/dynamics/gain_computer.h>

#include <stddef.h>

namespace urx
{
    // Single-band compressor gain computer: an attack/release follower of the
    // level the caller supplies (the rectified sidechain) and a soft-knee
    // curve that lowers levels above the threshold (downward, the default) or
    // raises those below it (upward) with the slope 1/ratio. Owns no buffers.
    // Audio thread.
    class Compressor: public GainComputer
    {
        public:
            Compressor();
            ~Compressor();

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
            void            reduction(float *out, const float *in, size_t samples) const;
            float           reduction(float in) const;
    };
}

#endif // URX_CORE_DYNAMICS_COMPRESSOR_H_
