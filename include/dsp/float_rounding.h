#ifndef URX_DSP_FLOAT_ROUNDING_H_
#define URX_DSP_FLOAT_ROUNDING_H_

#include <float.h>

namespace dsp
{
    // x87 code keeps float intermediates in extended precision; passing a
    // value through memory rounds it to float, as SSE code rounds every
    // step. Elsewhere it is the value itself.
    inline float as_float(float x)
    {
#if defined(FLT_EVAL_METHOD) && (FLT_EVAL_METHOD != 0)
        volatile float v = x;
        return v;
#else
        return x;
#endif
    }
}

#endif // URX_DSP_FLOAT_ROUNDING_H_
