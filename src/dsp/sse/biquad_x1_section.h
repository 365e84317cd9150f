#ifndef URX_SRC_DSP_SSE_BIQUAD_X1_SECTION_H_
#define URX_SRC_DSP_SSE_BIQUAD_X1_SECTION_H_

#include <xmmintrin.h>

#include <dsp/biquad.h>

// One biquad section in the x1/x2 layout held in one register, shared by the
// SSE and SSE3 families. Internal linkage: each family compiles its own copy
// with its own instruction set.
namespace
{
    struct x1_section_t
    {
            __m128 a;  // {a0, a0, a1, a2}
            __m128 b;  // {b1, b2, 0, 0}
            __m128 st; // {s1, s2, 0, 0}; word 3 of the stored state enters the first sample

            inline x1_section_t(const float *pa, const float *pb, const float *d):
                a(_mm_load_ps(pa)), b(_mm_load_ps(pb)), st(_mm_load_ps(d))
            {
            }

            inline void save(float *d) const
            {
                _mm_store_ps(d, st);
            }

            // x in every lane; returns {y, y, a1*x + s2, a2*x + s2'} and advances
            // the state to s1 = b1*y + (a1*x + s2), s2 = b2*y + (a2*x + d3).
            inline __m128 step(__m128 x)
            {
                const __m128 sv = _mm_shuffle_ps(st, st, _MM_SHUFFLE(3, 1, 0, 0));
                const __m128 v  = _mm_add_ps(_mm_mul_ps(x, a), sv);
                st              = _mm_add_ps(_mm_mul_ps(v, b), _mm_movehl_ps(_mm_setzero_ps(), v));
                return v;
            }
    };

    // Two sections pipelined one sample apart: at each step the second
    // section takes the output the first produced at the step before.
    // Broadcast turns {y, y, ...} into y in every lane.
    template <class Broadcast>
    inline void run_x2_pipelined(float *dst, const float *src, size_t count, biquad_t *f, Broadcast broadcast)
    {
        x1_section_t s0(&f->x2.a[0], &f->x2.b[0], &f->d[0]);
        x1_section_t s1(&f->x2.a[4], &f->x2.b[4], &f->d[4]);

        __m128 v0 = s0.step(_mm_set1_ps(src[0]));
        for (size_t i = 1; i < count; ++i)
        {
            const __m128 x  = _mm_set1_ps(src[i]);
            const __m128 v1 = s1.step(broadcast(v0));
            v0              = s0.step(x);
            _mm_store_ss(&dst[i - 1], v1);
        }
        _mm_store_ss(&dst[count - 1], s1.step(broadcast(v0)));

        s0.save(&f->d[0]);
        s1.save(&f->d[4]);
    }
}

#endif // URX_SRC_DSP_SSE_BIQUAD_X1_SECTION_H_
