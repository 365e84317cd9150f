#if defined(__x86_64__)

#include <immintrin.h>

#include <dsp/avx/biquad.h>

// This member must also run on processors without FMA3, while the folder is
// compiled for FMA3: the folder's -ffp-contract=off keeps the compiler from
// fusing its multiplies and adds.

#include "biquad_x8_lanes.h"

namespace avx
{
    namespace
    {
        // y = a0*x + s1; s1 = (a1*x + b1*y) + s2; s2 = a2*x + b2*y.
        struct plain_t
        {
                template <class L>
                static inline void compute(L &l, __m256 x, __m256 &n1, __m256 &n2)
                {
                    l.y = _mm256_add_ps(_mm256_mul_ps(l.a0, x), l.s1);
                    n1  = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(l.a1, x), _mm256_mul_ps(l.b1, l.y)), l.s2);
                    n2  = _mm256_add_ps(_mm256_mul_ps(l.a2, x), _mm256_mul_ps(l.b2, l.y));
                }
        };
    }

    void biquad_process_x8(float *dst, const float *src, size_t count, biquad_t *f)
    {
        run_x8<plain_t>(dst, src, count, f);
    }
}

#endif
