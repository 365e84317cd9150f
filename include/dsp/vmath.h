#ifndef URX_DSP_VMATH_H_
#define URX_DSP_VMATH_H_

#include <stdint.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Natural logarithm and exponential in single precision for work done per
// sample, where a C library call per value costs more than the rest of the
// arithmetic. The portable forms work on one value; where the compiler
// targets SSE2 the four-lane forms below round every lane exactly as the
// portable form does, so that a block computed four values at a time and a
// value computed alone agree bit for bit. Both stay within 1 ulp of the C
// library's logf and expf over the ranges they serve. Pure functions: any
// thread.
// Intrinsics outside src/dsp live only in the block loops that own them (the dynamics block form, the RMS sidechain), behind __SSE2__ with their portable form beside them and tested against it.
namespace dsp
{
    namespace vmath
    {
        // x must be a positive normal float (FLT_MIN up to FLT_MAX); other
        // inputs give a finite value without meaning.
        float log(float x);

        // Served for x from -87.33654 (about ln(FLT_MIN)) to 88.37626, where
        // the result is a normal float. Smaller x and NaN give 0, so that no
        // subnormal result leaves it; larger x give the value at 88.37626.
        float exp(float x);

        namespace constants
        {
            // The logarithm reduces x to 2^k * (1 + f) with 1 + f within
            // [sqrt(2)/2, sqrt(2)), adding the half mantissa step that moves
            // a mantissa at or above sqrt(2) into the next octave, and sums
            // ln(1 + f) = f - (f^2/2 - s * (f^2/2 + R(s^2))), s = f / (2 + f).
            // Here and in the exponential the polynomials are evaluated in
            // pairs of terms (Estrin's scheme): a shorter chain of dependent
            // steps than Horner's, so more values are in flight at once.
            constexpr uint32_t MANTISSA      = 0x007FFFFF;
            constexpr uint32_t SQRT2_CARRY   = 0x004AFB20;
            constexpr uint32_t OCTAVE_BIT    = 0x00800000;
            constexpr uint32_t ONE_BITS      = 0x3F800000;
            constexpr int32_t  EXPONENT_BIAS = 127;
            constexpr float    LG1           = 6.6666668653e-01f;
            constexpr float    LG2           = 4.0000000596e-01f;
            constexpr float    LG3           = 2.8571429849e-01f;
            constexpr float    LG4           = 2.2222198546e-01f;
            constexpr float    LG5           = 1.8183572590e-01f;
            constexpr float    LG6           = 1.5313838422e-01f;
            constexpr float    LG7           = 1.4798198640e-01f;
            // ln 2 in two parts: k * LOG_LN2_HI is exact for every exponent.
            constexpr float LOG_LN2_HI = 6.9313812256e-01f;
            constexpr float LOG_LN2_LO = 9.0580006145e-06f;

            // The exponential reduces x to n * ln 2 + r with |r| <= ln(2)/2
            // and sums exp(r) = (r^2 * P(r) + r) + 1, scaled by 2^n.
            // The first float whose exponential is normal, and the last one
            // that n = 127 octaves cover.
            constexpr float EXP_MIN = -87.33654022f;
            constexpr float EXP_MAX = 88.37625885f;
            constexpr float LOG2E   = 1.44269504089f;
            // 1.5 * 2^23: adding it rounds to a whole number, which the low
            // mantissa bits of the sum then hold.
            constexpr float ROUNDER    = 12582912.0f;
            constexpr float EXP_LN2_HI = 0.693359375f;
            constexpr float EXP_LN2_LO = -2.12194440e-4f;
            constexpr float P0         = 1.9875691500e-4f;
            constexpr float P1         = 1.3981999507e-3f;
            constexpr float P2         = 8.3334519073e-3f;
            constexpr float P3         = 4.1665795894e-2f;
            constexpr float P4         = 1.6666665459e-1f;
            constexpr float P5         = 5.0000001201e-1f;
        }

#if defined(__SSE2__)
        // Four copies of every float constant of the lanes, kept in memory:
        // a constant the compiler can see it rebuilds from a scalar at every
        // use once registers run short, where a memory operand costs nothing.
        struct alignas(16) lane_constants_t
        {
                float one[4], two[4], half[4];
                float lg1[4], lg2[4], lg3[4], lg4[4], lg5[4], lg6[4], lg7[4];
                float log_ln2_hi[4], log_ln2_lo[4];
                float exp_min[4], exp_max[4], log2e[4], rounder[4];
                float exp_ln2_hi[4], exp_ln2_lo[4];
                float p0[4], p1[4], p2[4], p3[4], p4[4], p5[4];
        };

        extern const lane_constants_t LANES;

        // Four logarithms; the lanes round as log(float).
        inline __m128 log(__m128 x)
        {
            using namespace constants;
            const lane_constants_t &c     = LANES;
            const __m128i           ix    = _mm_castps_si128(x);
            const __m128i           m     = _mm_and_si128(ix, _mm_set1_epi32(MANTISSA));
            const __m128i           carry = _mm_and_si128(_mm_add_epi32(m, _mm_set1_epi32(SQRT2_CARRY)), _mm_set1_epi32(OCTAVE_BIT));
            const __m128i           k     = _mm_add_epi32(
                              _mm_sub_epi32(_mm_srli_epi32(ix, 23), _mm_set1_epi32(EXPONENT_BIAS)), _mm_srli_epi32(carry, 23));
            const __m128 mant = _mm_castsi128_ps(_mm_or_si128(m, _mm_xor_si128(carry, _mm_set1_epi32(ONE_BITS))));

            const __m128 f    = _mm_sub_ps(mant, _mm_load_ps(c.one));
            const __m128 s    = _mm_div_ps(f, _mm_add_ps(_mm_load_ps(c.two), f));
            const __m128 dk   = _mm_cvtepi32_ps(k);
            const __m128 z    = _mm_mul_ps(s, s);
            const __m128 w    = _mm_mul_ps(z, z);
            const __m128 w2   = _mm_mul_ps(w, w);
            const __m128 t1   = _mm_mul_ps(w, _mm_add_ps(_mm_add_ps(_mm_load_ps(c.lg2), _mm_mul_ps(w, _mm_load_ps(c.lg4))), _mm_mul_ps(w2, _mm_load_ps(c.lg6))));
            const __m128 t2   = _mm_mul_ps(z, _mm_add_ps(_mm_add_ps(_mm_load_ps(c.lg1), _mm_mul_ps(w, _mm_load_ps(c.lg3))), _mm_mul_ps(w2, _mm_add_ps(_mm_load_ps(c.lg5), _mm_mul_ps(w, _mm_load_ps(c.lg7))))));
            const __m128 r    = _mm_add_ps(t2, t1);
            const __m128 hfsq = _mm_mul_ps(_mm_mul_ps(_mm_load_ps(c.half), f), f);

            const __m128 tail = _mm_add_ps(_mm_mul_ps(s, _mm_add_ps(hfsq, r)), _mm_mul_ps(dk, _mm_load_ps(c.log_ln2_lo)));
            return _mm_sub_ps(_mm_mul_ps(dk, _mm_load_ps(c.log_ln2_hi)), _mm_sub_ps(_mm_sub_ps(hfsq, tail), f));
        }

        // Four exponentials; the lanes round as exp(float).
        inline __m128 exp(__m128 x)
        {
            using namespace constants;
            const lane_constants_t &c   = LANES;
            const __m128            min = _mm_load_ps(c.exp_min);
            const __m128            rnd = _mm_load_ps(c.rounder);
            const __m128            xc  = _mm_min_ps(_mm_max_ps(x, min), _mm_load_ps(c.exp_max));
            const __m128            t   = _mm_add_ps(_mm_mul_ps(xc, _mm_load_ps(c.log2e)), rnd);
            const __m128            n   = _mm_sub_ps(t, rnd);
            const __m128i           ni  = _mm_sub_epi32(_mm_castps_si128(t), _mm_castps_si128(rnd));
            const __m128            r   = _mm_sub_ps(_mm_sub_ps(xc, _mm_mul_ps(n, _mm_load_ps(c.exp_ln2_hi))),
                                                     _mm_mul_ps(n, _mm_load_ps(c.exp_ln2_lo)));

            const __m128 r2 = _mm_mul_ps(r, r);
            const __m128 q0 = _mm_add_ps(_mm_mul_ps(_mm_load_ps(c.p0), r), _mm_load_ps(c.p1));
            const __m128 q1 = _mm_add_ps(_mm_mul_ps(_mm_load_ps(c.p2), r), _mm_load_ps(c.p3));
            const __m128 q2 = _mm_add_ps(_mm_mul_ps(_mm_load_ps(c.p4), r), _mm_load_ps(c.p5));
            const __m128 p  = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(q0, r2), q1), r2), q2);
            const __m128 y  = _mm_add_ps(_mm_add_ps(_mm_mul_ps(p, r2), r), _mm_load_ps(c.one));

            const __m128 scale = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(ni, _mm_set1_epi32(EXPONENT_BIAS)), 23));
            return _mm_and_ps(_mm_mul_ps(y, scale), _mm_cmpge_ps(x, min));
        }
#endif
    }
}

#endif // URX_DSP_VMATH_H_
