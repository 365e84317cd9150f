/*
 * Runs a block through four or eight biquad sections in series, four to a register. At each step
 * lanes4_t moves the previous outputs up one lane, puts the new input in lane 0 and computes all
 * four sections at once. Warm-up and drain mask the updates, so sections without a valid input
 * keep their state.
 */
#include <emmintrin.h>

#include <dsp/biquad.h>
#include <dsp/sse/biquad.h>

#include "biquad_lanes.h"
#include "biquad_quad.h"

namespace sse
{
    namespace
    {
        // Four sections in series, one register.
        struct lanes4_t
        {
                static constexpr size_t SECTIONS = 4;

                quad_sections_t q;

                inline void warm(float x)
                {
                    // Each call sets one more lane, from lane 0 up. With count = 1 only lane 0 is
                    // set, and the drains move that bit through lanes 1, 2 and 3.
                    q.mask = _mm_move_ss(rotate_up(q.mask), mask0001());
                    q.compute_masked(_mm_move_ss(rotate_up(q.y), _mm_set_ss(x)));
                }

                inline float step(float x)
                {
                    q.compute(_mm_move_ss(rotate_up(q.y), _mm_set_ss(x)));
                    return q.last();
                }

                inline float drain()
                {
                    q.mask = _mm_move_ss(rotate_up(q.mask), _mm_setzero_ps());
                    q.compute_masked(_mm_move_ss(rotate_up(q.y), _mm_setzero_ps()));
                    return q.last();
                }
        };

        template <class Layout>
        void run_four(float *dst, const float *src, size_t count, biquad_t *f, const Layout &c, size_t k, size_t n)
        {
            lanes4_t lanes = { load_quad(f->d, c, k, n) };
            run_lanes(dst, src, count, lanes);
            lanes.q.save(&f->d[k], &f->d[n + k]);
        }
    }

    void biquad_process_x4(float *dst, const float *src, size_t count, biquad_t *f)
    {
        if (count == 0)
            return;
        run_four(dst, src, count, f, f->x4, 0, 4);
    }

    // Two passes of four lanes: sections 0..3 from src into dst, then
    // sections 4..7 over dst in place.
    void biquad_process_x8(float *dst, const float *src, size_t count, biquad_t *f)
    {
        if (count == 0)
            return;
        run_four(dst, src, count, f, f->x8, 0, 8);
        // In place works because run_lanes reads src[t] before it writes dst[t - 3].
        run_four(dst, dst, count, f, f->x8, 4, 8);
    }
}
