#ifndef URX_SRC_DSP_SSE_BIQUAD_LANES_H_
#define URX_SRC_DSP_SSE_BIQUAD_LANES_H_

#include <stddef.h>

// Drives a cascade whose sections sit in the lanes of vector registers,
// section k in lane k, shared by the SSE, SSE3 and AVX families. At step t
// lane 0 takes input sample t and lane k the output lane k-1 produced at
// step t-1, so the last lane lags the input by SECTIONS-1 steps:
//   warm-up  the first SECTIONS-1 inputs, later lanes still inactive;
//   steady   one input in, one output of the last section out;
//   drain    no input, lanes going inactive from the first one on,
//            until the last section has seen the last sample.
// A Lanes type provides SECTIONS and
//   void  warm(float x)   shift x in, one more lane active, no output;
//   float step(float x)   shift x in, all lanes active, last lane's output;
//   float drain()         shift nothing in, one lane fewer, last lane's output.
// Internal linkage: each family compiles its own copy.
namespace
{
    template <class Lanes>
    inline void run_lanes(float *dst, const float *src, size_t count, Lanes &lanes)
    {
        constexpr size_t lag  = Lanes::SECTIONS - 1;
        const size_t     warm = (count < lag) ? count : lag;

        size_t t = 0;
        for (; t < warm; ++t)
            lanes.warm(src[t]);
        for (; t < count; ++t)
            dst[t - lag] = lanes.step(src[t]);
        for (; t < count + lag; ++t)
        {
            const float y = lanes.drain();
            if (t >= lag)
                dst[t - lag] = y;
        }
    }
}

#endif // URX_SRC_DSP_SSE_BIQUAD_LANES_H_
