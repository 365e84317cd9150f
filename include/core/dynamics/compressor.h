#ifndef URX_CORE_DYNAMICS_COMPRESSOR_H_
#define URX_CORE_DYNAMICS_COMPRESSOR_H_

#include <core/dynamics/gain_computer.h>

#include <stddef.h>

namespace urx
{
    // Single-band compressor gain computer: lowers levels above the threshold
    // (downward, the default) or raises those below it (upward) with the
    // log-domain slope 1/ratio. Upward mode takes silence as 1e-10. Audio
    // thread.
    class Compressor: public GainComputer
    {
        public:
            Compressor();
            ~Compressor();

        public:
            // Audio thread: derives the coefficients and the curve.
            void update_settings();

            // Audio thread: gain factor of the static curve, curve(x)/x.
            void  reduction(float *out, const float *in, size_t samples) const { gain(out, in, samples); }
            float reduction(float in) const { return gain(in); }
    };
}

#endif // URX_CORE_DYNAMICS_COMPRESSOR_H_
