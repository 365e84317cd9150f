#if defined(__x86_64__)

#include <pmmintrin.h>

#include <dsp/sse3/biquad.h>

#include "../sse/biquad_x1_section.h"

namespace sse3
{
    // Both sections' coefficients and states stay in the sixteen registers
    // of 64-bit mode.
    void x64_biquad_process_x2(float *dst, const float *src, size_t count, biquad_t *f)
    {
        if (count == 0)
            return;
        // v = {y, y, ...}: duplicating the low 64 bits puts y in every lane.
        run_x2_pipelined(dst, src, count, f,
                         [](__m128 v)
                         { return _mm_castpd_ps(_mm_movedup_pd(_mm_castps_pd(v))); });
    }
}

#endif
