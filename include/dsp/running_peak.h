#ifndef URX_DSP_RUNNING_PEAK_H_
#define URX_DSP_RUNNING_PEAK_H_

#include <math.h>

namespace dsp
{
    // Running largest magnitude, from zero, that remembers whether a NaN
    // passed: the scalar form of the passes that return a block's peak,
    // NaN when a NaN was among the values (then the largest is not known).
    struct running_peak_t
    {
            float m   = 0.0f;
            bool  nan = false;

            void add(float x)
            {
                const float a = fabsf(x);
                nan           = nan || (a != a);
                m             = (a > m) ? a : m;
            }
            float result() const { return (nan) ? NAN : m; }
    };
}

#endif // URX_DSP_RUNNING_PEAK_H_
