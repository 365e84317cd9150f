/*
 * Runs eight cascaded biquad sections at once, one per lane of two four-lane registers. In each
 * step a section takes the output its predecessor gave in the step before, so a sample entering
 * section 0 leaves section 7 seven steps later. warm shifts a mask in beside each new sample, step
 * computes without masks, and drain shifts in zeros for both.
 */
#if defined(__x86_64__)

#include <pmmintrin.h>

#include <dsp/biquad.h>
#include <dsp/sse3/biquad.h>

#include "../sse/biquad_lanes.h"
#include "../sse/biquad_quad.h"

namespace sse3
{
    namespace
    {
        using sse::quad_sections_t;
        using sse::rotate_up;
        using sse::mask0001;
        using sse::load_quad;

        // Eight sections in one pass over two registers: lane 3 of the
        // lower half feeds lane 0 of the upper half.
        struct lanes8_t
        {
                static constexpr size_t SECTIONS = 8;

                quad_sections_t lo, hi;

                inline void shift_masks(__m128 in)
                {
                    // The rotated lower mask is kept aside because its lane 0, the old lane 3, is
                    // still needed for the upper half after lo.mask is overwritten.
                    const __m128 ml = rotate_up(lo.mask);
                    lo.mask         = _mm_move_ss(ml, in);
                    hi.mask         = _mm_move_ss(rotate_up(hi.mask), ml);
                }

                inline void shift_inputs(__m128 in, __m128 &xl, __m128 &xh) const
                {
                    const __m128 yl = rotate_up(lo.y);
                    xl              = _mm_move_ss(yl, in);
                    xh              = _mm_move_ss(rotate_up(hi.y), yl);
                }

                inline void warm(float x)
                {
                    __m128 xl, xh;
                    shift_masks(mask0001());
                    shift_inputs(_mm_set_ss(x), xl, xh);
                    lo.compute_masked(xl);
                    hi.compute_masked(xh);
                }

                inline float step(float x)
                {
                    __m128 xl, xh;
                    // Must come before either compute, since both inputs are built from the
                    // outputs of the previous step.
                    shift_inputs(_mm_set_ss(x), xl, xh);
                    lo.compute(xl);
                    hi.compute(xh);
                    return hi.last();
                }

                inline float drain()
                {
                    __m128 xl, xh;
                    shift_masks(_mm_setzero_ps());
                    shift_inputs(_mm_setzero_ps(), xl, xh);
                    lo.compute_masked(xl);
                    hi.compute_masked(xh);
                    return hi.last();
                }
        };
    }

    void x64_biquad_process_x8(float *dst, const float *src, size_t count, biquad_t *f)
    {
        if (count == 0)
            return;
        lanes8_t lanes = { load_quad(f->d, f->x8, 0, 8), load_quad(f->d, f->x8, 4, 8) };
        run_lanes(dst, src, count, lanes);
        // The offsets match the load: the lower half goes back to d[0] and d[8], the upper half to
        // d[4] and d[12].
        lanes.lo.save(&f->d[0], &f->d[8]);
        lanes.hi.save(&f->d[4], &f->d[12]);
    }
}

#endif
