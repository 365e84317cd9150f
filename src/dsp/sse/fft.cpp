#include <emmintrin.h>

#include <dsp/native/fft.h>
#include <dsp/sse/fft.h>

#include "../native/fft_bit_reverse.h"

namespace sse
{
    namespace
    {
        const float PI   = 3.14159274f;
        const float PI_2 = 1.57079637f;

        // Taylor series of sine to x^9 and of cosine to x^8.
        const float S0 = 1.0f, S1 = -0.166666672f, S2 = 0.00833333377f, S3 = -0.000198412701f, S4 = 2.75573188e-06f;
        const float C0 = 1.0f, C1 = -0.5f, C2 = 0.0416666679f, C3 = -0.00138888892f, C4 = 2.48015876e-05f;

        inline __m128 sign_mask(bool l0, bool l1, bool l2, bool l3)
        {
            const float m = -0.0f;
            return _mm_setr_ps(l0 ? m : 0.0f, l1 ? m : 0.0f, l2 ? m : 0.0f, l3 ? m : 0.0f);
        }

        // Twiddles of the offsets j..j+3 of a pass with angle step k = pi/h:
        // angles by repeated single-precision additions, folded into
        // [0, pi/2] with the cosine's sign flipped above pi/2.
        inline void twiddles(size_t j, float k, __m128 &c, __m128 &s)
        {
            const float  a0    = float(j) * k;
            const float  a1    = a0 + k;
            const float  a2    = a1 + k;
            const float  a3    = a2 + k;
            const __m128 a     = _mm_setr_ps(a0, a1, a2, a3);
            const __m128 above = _mm_cmpgt_ps(a, _mm_set1_ps(PI_2));
            const __m128 x     = _mm_or_ps(_mm_and_ps(above, _mm_sub_ps(_mm_set1_ps(PI), a)), _mm_andnot_ps(above, a));
            const __m128 z     = _mm_mul_ps(x, x);

            __m128 ps = _mm_add_ps(_mm_set1_ps(S3), _mm_mul_ps(z, _mm_set1_ps(S4)));
            ps        = _mm_add_ps(_mm_set1_ps(S2), _mm_mul_ps(z, ps));
            ps        = _mm_add_ps(_mm_set1_ps(S1), _mm_mul_ps(z, ps));
            ps        = _mm_add_ps(_mm_set1_ps(S0), _mm_mul_ps(z, ps));
            s         = _mm_mul_ps(x, ps);

            __m128 pc = _mm_add_ps(_mm_set1_ps(C3), _mm_mul_ps(z, _mm_set1_ps(C4)));
            pc        = _mm_add_ps(_mm_set1_ps(C2), _mm_mul_ps(z, pc));
            pc        = _mm_add_ps(_mm_set1_ps(C1), _mm_mul_ps(z, pc));
            pc        = _mm_add_ps(_mm_set1_ps(C0), _mm_mul_ps(z, pc));
            c         = _mm_xor_ps(pc, _mm_and_ps(above, _mm_set1_ps(-0.0f)));
        }

        // First radix-4 pass on one group of four points held in two
        // registers. DIR is +1 forward, -1 inverse (sign of i).
        template <int DIR>
        inline void radix4(__m128 &re, __m128 &im)
        {
            const __m128 odd = sign_mask(false, true, false, true);
            // {s0, d0, s1, d1}
            const __m128 ur = _mm_add_ps(_mm_shuffle_ps(re, re, _MM_SHUFFLE(2, 2, 0, 0)),
                                         _mm_xor_ps(_mm_shuffle_ps(re, re, _MM_SHUFFLE(3, 3, 1, 1)), odd));
            const __m128 ui = _mm_add_ps(_mm_shuffle_ps(im, im, _MM_SHUFFLE(2, 2, 0, 0)),
                                         _mm_xor_ps(_mm_shuffle_ps(im, im, _MM_SHUFFLE(3, 3, 1, 1)), odd));
            // {s1.re, d1.im, s1.re, d1.im} and {s1.im, d1.re, s1.im, d1.re}
            __m128 tr = _mm_shuffle_ps(ur, ui, _MM_SHUFFLE(3, 3, 2, 2));
            __m128 ti = _mm_shuffle_ps(ui, ur, _MM_SHUFFLE(3, 3, 2, 2));
            tr        = _mm_shuffle_ps(tr, tr, _MM_SHUFFLE(2, 0, 2, 0));
            ti        = _mm_shuffle_ps(ti, ti, _MM_SHUFFLE(2, 0, 2, 0));
            // out0 = s0 + s1, out2 = s0 - s1, out1/out3 = d0 -/+ i*d1 (forward)
            const __m128 sr = (DIR > 0) ? sign_mask(false, false, true, true) : sign_mask(false, true, true, false);
            const __m128 si = (DIR > 0) ? sign_mask(false, true, true, false) : sign_mask(false, false, true, true);
            re              = _mm_add_ps(_mm_movelh_ps(ur, ur), _mm_xor_ps(tr, sr));
            im              = _mm_add_ps(_mm_movelh_ps(ui, ui), _mm_xor_ps(ti, si));
        }

        // Copy mode: the permutation fused with the first pass. Output group
        // g takes src[j], src[j + 2q], src[j + q], src[j + 3q], where q = N/4
        // and j is g reversed over rank - 2 bits.
        template <int DIR>
        void scramble_copy(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank)
        {
            const size_t q = size_t(1) << (rank - 2);
            for (size_t g = 0; g < q; ++g)
            {
                const size_t j  = fft_bits::reverse(g, rank - 2);
                __m128       re = _mm_setr_ps(src_re[j], src_re[j + 2 * q], src_re[j + q], src_re[j + 3 * q]);
                __m128       im = _mm_setr_ps(src_im[j], src_im[j + 2 * q], src_im[j + q], src_im[j + 3 * q]);
                radix4<DIR>(re, im);
                _mm_storeu_ps(&dst_re[4 * g], re);
                _mm_storeu_ps(&dst_im[4 * g], im);
            }
        }

        // In-place mode: permute, then the first pass four points at a time.
        template <int DIR>
        void scramble_self(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank)
        {
            const size_t n = size_t(1) << rank;
            fft_bits::permute(dst_re, dst_im, src_re, src_im, rank);
            for (size_t g = 0; g < n; g += 4)
            {
                __m128 re = _mm_loadu_ps(&dst_re[g]);
                __m128 im = _mm_loadu_ps(&dst_im[g]);
                radix4<DIR>(re, im);
                _mm_storeu_ps(&dst_re[g], re);
                _mm_storeu_ps(&dst_im[g], im);
            }
        }

        // Offsets per sweep over the blocks of a pass: a cache line of each
        // array, so that no line has to be fetched twice in one pass.
        const size_t CHUNK = 16;

        // One radix-2 pass with half size h, four offsets per step.
        template <int DIR>
        void butterfly(float *re, float *im, size_t h, size_t n)
        {
            const float  k = PI / float(h);
            const size_t m = (h < CHUNK) ? h : CHUNK;
            for (size_t j0 = 0; j0 < h; j0 += m)
            {
                __m128 c[CHUNK / 4], s[CHUNK / 4];
                for (size_t g = 0; g < m / 4; ++g)
                    twiddles(j0 + 4 * g, k, c[g], s[g]);

                for (size_t p = j0; p < n; p += 2 * h)
                    for (size_t g = 0; g < m / 4; ++g)
                    {
                        const size_t a = p + 4 * g, b = a + h;
                        const __m128 ar = _mm_loadu_ps(&re[a]), ai = _mm_loadu_ps(&im[a]);
                        const __m128 br = _mm_loadu_ps(&re[b]), bi = _mm_loadu_ps(&im[b]);
                        __m128       tr, ti;
                        if (DIR > 0)
                        {
                            tr = _mm_add_ps(_mm_mul_ps(br, c[g]), _mm_mul_ps(bi, s[g]));
                            ti = _mm_sub_ps(_mm_mul_ps(bi, c[g]), _mm_mul_ps(br, s[g]));
                        }
                        else
                        {
                            tr = _mm_sub_ps(_mm_mul_ps(br, c[g]), _mm_mul_ps(bi, s[g]));
                            ti = _mm_add_ps(_mm_mul_ps(bi, c[g]), _mm_mul_ps(br, s[g]));
                        }
                        _mm_storeu_ps(&re[b], _mm_sub_ps(ar, tr));
                        _mm_storeu_ps(&im[b], _mm_sub_ps(ai, ti));
                        _mm_storeu_ps(&re[a], _mm_add_ps(ar, tr));
                        _mm_storeu_ps(&im[a], _mm_add_ps(ai, ti));
                    }
            }
        }

        template <int DIR>
        void transform(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank)
        {
            const size_t n = size_t(1) << rank;
            if (fft_bits::is_copy(dst_re, dst_im, src_re, src_im))
                scramble_copy<DIR>(dst_re, dst_im, src_re, src_im, rank);
            else
                scramble_self<DIR>(dst_re, dst_im, src_re, src_im, rank);
            for (size_t h = 4; h < n; h <<= 1)
                butterfly<DIR>(dst_re, dst_im, h, n);
        }
    }

    void direct_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank)
    {
        // Ranks 0 and 1 have no twiddles: the portable code gives the same values.
        if (rank < 2)
            native::direct_fft(dst_re, dst_im, src_re, src_im, rank);
        else if (rank <= FFT_MAX_RANK)
            transform<1>(dst_re, dst_im, src_re, src_im, rank);
    }

    void reverse_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank)
    {
        if (rank < 2)
            native::reverse_fft(dst_re, dst_im, src_re, src_im, rank);
        else if (rank <= FFT_MAX_RANK)
        {
            transform<-1>(dst_re, dst_im, src_re, src_im, rank);
            sse::normalize_fft(dst_re, dst_im, dst_re, dst_im, rank);
        }
    }
}
