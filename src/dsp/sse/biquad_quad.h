#ifndef URX_SRC_DSP_SSE_BIQUAD_QUAD_H_
#define URX_SRC_DSP_SSE_BIQUAD_QUAD_H_

#include <emmintrin.h>
#include <stddef.h>
#include <stdint.h>

// Four biquad sections in the four lanes of one register (x4/x8 layouts),
// shared by the SSE and SSE3 families. Internal linkage: each family
// compiles its own copy with its own instruction set.
namespace sse
{
    namespace
    {
        // Lane 0 all ones: seeds the mask of active sections.
        alignas(16) const uint32_t X_MASK0001[4] = { 0xffffffffu, 0, 0, 0 };

        inline __m128 mask0001()
        {
            return _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i *>(X_MASK0001)));
        }

        // Lane k takes lane k-1; lane 0 takes the old lane 3.
        inline __m128 rotate_up(__m128 v)
        {
            return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 1, 0, 3));
        }

        struct quad_sections_t
        {
                __m128 a0, a1, a2, b1, b2;
                __m128 s1, s2;
                __m128 y;    // outputs of the last step
                __m128 mask; // active sections: they alone advance their state

                // s1, s2 and each coefficient: four consecutive floats, 16-byte aligned.
                inline quad_sections_t(const float *ps1, const float *ps2, const float *pa0, const float *pa1,
                                       const float *pa2, const float *pb1, const float *pb2):
                    a0(_mm_load_ps(pa0)),
                    a1(_mm_load_ps(pa1)), a2(_mm_load_ps(pa2)),
                    b1(_mm_load_ps(pb1)), b2(_mm_load_ps(pb2)),
                    s1(_mm_load_ps(ps1)), s2(_mm_load_ps(ps2)),
                    y(_mm_setzero_ps()), mask(_mm_setzero_ps())
                {
                }

                inline void save(float *ps1, float *ps2) const
                {
                    _mm_store_ps(ps1, s1);
                    _mm_store_ps(ps2, s2);
                }

                // y = a0*x + s1; s1 = (a1*x + b1*y) + s2; s2 = a2*x + b2*y.
                inline void compute(__m128 x, __m128 &n1, __m128 &n2)
                {
                    y  = _mm_add_ps(_mm_mul_ps(a0, x), s1);
                    n1 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a1, x), _mm_mul_ps(b1, y)), s2);
                    n2 = _mm_add_ps(_mm_mul_ps(a2, x), _mm_mul_ps(b2, y));
                }

                inline void compute(__m128 x)
                {
                    compute(x, s1, s2);
                }

                inline void compute_masked(__m128 x)
                {
                    __m128 n1, n2;
                    compute(x, n1, n2);
                    s1 = _mm_or_ps(_mm_and_ps(mask, n1), _mm_andnot_ps(mask, s1));
                    s2 = _mm_or_ps(_mm_and_ps(mask, n2), _mm_andnot_ps(mask, s2));
                }

                inline float last() const
                {
                    return _mm_cvtss_f32(_mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 3, 3, 3)));
                }
        };

        // Sections k..k+3 of an x4 or x8 layout whose bank has n sections, so
        // that s2 of section k sits at d[n + k].
        template <class Layout>
        inline quad_sections_t load_quad(const float *d, const Layout &c, size_t k, size_t n)
        {
            return quad_sections_t(&d[k], &d[n + k], &c.a0[k], &c.a1[k], &c.a2[k], &c.b1[k], &c.b2[k]);
        }
    }
}

#endif // URX_SRC_DSP_SSE_BIQUAD_QUAD_H_
