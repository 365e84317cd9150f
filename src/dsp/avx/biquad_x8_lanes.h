#ifndef URX_SRC_DSP_AVX_BIQUAD_X8_LANES_H_
#define URX_SRC_DSP_AVX_BIQUAD_X8_LANES_H_

#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>

#include <dsp/biquad.h>

#include "../sse/biquad_lanes.h"

// Eight biquad sections of an x8 bank in the eight lanes of one AVX
// register. Arith supplies the per-section arithmetic, so the plain and
// the fused member share the lane handling. Internal linkage: each member
// is compiled with its own instruction set.
namespace avx
{
    namespace
    {
        // Lane 0 all ones: seeds the mask of active sections.
        alignas(32) const uint32_t X_MASK0001[8] = { 0xffffffffu, 0, 0, 0, 0, 0, 0, 0 };

        template <class Arith>
        struct lanes8_t
        {
                static constexpr size_t SECTIONS = 8;

                __m256 a0, a1, a2, b1, b2;
                __m256 s1, s2;
                __m256 y;    // outputs of the last step
                __m256 mask; // active sections: they alone advance their state

                inline explicit lanes8_t(const biquad_t *f):
                    a0(_mm256_load_ps(f->x8.a0)), a1(_mm256_load_ps(f->x8.a1)), a2(_mm256_load_ps(f->x8.a2)),
                    b1(_mm256_load_ps(f->x8.b1)), b2(_mm256_load_ps(f->x8.b2)),
                    s1(_mm256_load_ps(&f->d[0])), s2(_mm256_load_ps(&f->d[8])),
                    y(_mm256_setzero_ps()), mask(_mm256_setzero_ps())
                {
                }

                inline void save(biquad_t *f) const
                {
                    _mm256_store_ps(&f->d[0], s1);
                    _mm256_store_ps(&f->d[8], s2);
                }

                // Lane k takes lane k-1 and lane 0 takes lane 0 of v0: rotate each
                // 128-bit half, then swap lanes 0 and 4 across the halves.
                static inline __m256 shift_in(__m256 v, __m256 v0)
                {
                    const __m256 r = _mm256_permute_ps(v, _MM_SHUFFLE(2, 1, 0, 3));
                    const __m256 s = _mm256_permute2f128_ps(r, r, 0x01);
                    return _mm256_blend_ps(_mm256_blend_ps(r, s, 0x10), v0, 0x01);
                }

                inline void compute_masked(__m256 x)
                {
                    __m256 n1, n2;
                    Arith::compute(*this, x, n1, n2);
                    s1 = _mm256_blendv_ps(s1, n1, mask);
                    s2 = _mm256_blendv_ps(s2, n2, mask);
                }

                inline float last() const
                {
                    const __m128 h = _mm256_extractf128_ps(y, 1);
                    return _mm_cvtss_f32(_mm_shuffle_ps(h, h, _MM_SHUFFLE(3, 3, 3, 3)));
                }

                inline void warm(float x)
                {
                    mask = shift_in(mask, _mm256_load_ps(reinterpret_cast<const float *>(X_MASK0001)));
                    compute_masked(shift_in(y, _mm256_set1_ps(x)));
                }

                inline float step(float x)
                {
                    Arith::compute(*this, shift_in(y, _mm256_set1_ps(x)), s1, s2);
                    return last();
                }

                inline float drain()
                {
                    mask = shift_in(mask, _mm256_setzero_ps());
                    compute_masked(shift_in(y, _mm256_setzero_ps()));
                    return last();
                }
        };

        template <class Arith>
        inline void run_x8(float *dst, const float *src, size_t count, biquad_t *f)
        {
            if (count == 0)
                return;
            lanes8_t<Arith> lanes(f);
            run_lanes(dst, src, count, lanes);
            lanes.save(f);
        }
    }
}

#endif // URX_SRC_DSP_AVX_BIQUAD_X8_LANES_H_
