#ifndef URX_CORE_DYNAMICS_EXPANDER_H_
#define URX_CORE_DYNAMICS_EXPANDER_H_

#include <core/dynamics/gain_computer.h>

#include <stddef.h>

namespace urx
{
    // Single-band expander gain computer: pushes levels above the threshold
    // further up (upward, the default) or those below it further down
    // (downward) with the log-domain slope `ratio`. Upward mode takes levels
    // above 1e10 as 1e10; silence keeps a gain of 1. Audio thread.
    class Expander: public GainComputer
    {
        public:
            Expander();
            ~Expander();

        public:
            // Audio thread: derives the coefficients and the curve.
            void update_settings();

            // Audio thread: gain factor of the static curve, curve(x)/x.
            void  amplification(float *out, const float *in, size_t samples) const { gain(out, in, samples); }
            float amplification(float in) const { return gain(in); }
    };
}

#endif // URX_CORE_DYNAMICS_EXPANDER_H_
