/*
 * Runs a block through one biquad section, or through two in series one sample apart, with the
 * state loaded from f->d before the first sample and saved after the last.
 */
#include <xmmintrin.h>

#include <dsp/sse/biquad.h>

#include "biquad_x1_section.h"

namespace sse
{
    void biquad_process_x1(float *dst, const float *src, size_t count, biquad_t *f)
    {
        if (count == 0)
            return;
        x1_section_t s(f->x1.a, f->x1.b, f->d);
        for (size_t i = 0; i < count; ++i)
            _mm_store_ss(&dst[i], s.step(_mm_set1_ps(src[i])));
        s.save(f->d);
    }

    void biquad_process_x2(float *dst, const float *src, size_t count, biquad_t *f)
    {
        // The pipeline reads src[0] and writes dst[count - 1] unconditionally.
        if (count == 0)
            return;
        // v = {y, y, ...}: the low half duplicated is y in every lane.
        run_x2_pipelined(dst, src, count, f, [](__m128 v)
                         { return _mm_movelh_ps(v, v); });
    }
}
