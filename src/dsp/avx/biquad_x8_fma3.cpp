#if defined(__x86_64__)

#include <immintrin.h>

#include <dsp/avx/biquad.h>

#include "biquad_x8_lanes.h"

namespace avx
{
    namespace
    {
        // Each fused term rounded once:
        // y = fma(a0, x, s1); s1 = fma(b1, y, a1*x) + s2; s2 = fma(b2, y, a2*x).
        struct fused_t
        {
                template <class L>
                static inline void compute(L &l, __m256 x, __m256 &n1, __m256 &n2)
                {
                    l.y = _mm256_fmadd_ps(l.a0, x, l.s1);
                    n1  = _mm256_add_ps(_mm256_fmadd_ps(l.b1, l.y, _mm256_mul_ps(l.a1, x)), l.s2);
                    n2  = _mm256_fmadd_ps(l.b2, l.y, _mm256_mul_ps(l.a2, x));
                }
        };
    }

    void biquad_process_x8_fma3(float *dst, const float *src, size_t count, biquad_t *f)
    {
        run_x8<fused_t>(dst, src, count, f);
    }
}

#endif
