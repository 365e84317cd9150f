/*
 * Computes forward and inverse complex FFTs of 2^rank points on separate real and imaginary
 * arrays. From rank 2 up, the input is first put into the destination in bit-reversed order, then
 * one pass completes blocks of four, and radix-2 passes double the block size until it reaches n.
 * The inverse runs the same passes with the opposite sign and then scales by 1/n through the dsp
 * table, so that table must be filled before use. Ranks above FFT_MAX_RANK leave the destination
 * untouched.
 */
#include <math.h>

#include <dsp/dsp.h>
#include <dsp/native/fft.h>

#include "fft_bit_reverse.h"

namespace native
{
    namespace
    {
        // +1 for the forward transform, -1 for the inverse: the sign of the
        // imaginary unit in the butterflies.
        template <int DIR>
        void first_radix4_pass(float *re, float *im, size_t n)
        {
            // Merges the first two radix-2 levels, whose twiddles are just 1 and -i or i, so no
            // multiplication is needed. After the permutation a group holds its inputs in the
            // order 0, 2, 1, 3, hence the pairs 0-1 and 2-3.
            for (size_t g = 0; g < n; g += 4)
            {
                float      *r = &re[g], *m = &im[g];
                const float s0r = r[0] + r[1], s0i = m[0] + m[1];
                const float d0r = r[0] - r[1], d0i = m[0] - m[1];
                const float s1r = r[2] + r[3], s1i = m[2] + m[3];
                const float d1r = r[2] - r[3], d1i = m[2] - m[3];

                r[0] = s0r + s1r;
                m[0] = s0i + s1i;
                r[2] = s0r - s1r;
                m[2] = s0i - s1i;
                if (DIR > 0)
                {
                    r[1] = d0r + d1i; // d0 - i*d1
                    m[1] = d0i - d1r;
                    r[3] = d0r - d1i; // d0 + i*d1
                    m[3] = d0i + d1r;
                }
                else
                {
                    r[1] = d0r - d1i;
                    m[1] = d0i + d1r;
                    r[3] = d0r + d1i;
                    m[3] = d0i - d1r;
                }
            }
        }

        // Offsets per sweep over the blocks of a pass: a cache line of each
        // array, so that no line has to be fetched twice in one pass.
        const size_t CHUNK = 16;

        template <int DIR>
        void radix2_passes(float *re, float *im, size_t n)
        {
            const double pi = 3.141592653589793;
            // h is half the block size and starts at 4 because blocks of four are already done.
            // With n = 32 the passes use h = 4, 8 and 16.
            for (size_t h = 4; h < n; h <<= 1)
            {
                // h and CHUNK are powers of two, so m divides h and the sweeps cover it exactly: h
                // = 32 takes two, from j0 = 0 and 16.
                const size_t m = (h < CHUNK) ? h : CHUNK;
                for (size_t j0 = 0; j0 < h; j0 += m)
                {
                    float c[CHUNK], s[CHUNK];
                    for (size_t j = 0; j < m; ++j)
                    {
                        // Each angle comes straight from its index, so no rounding error builds up
                        // along the pass as it would with a recurrence.
                        const float a = float((pi * double(j0 + j)) / double(h));
                        c[j]          = cosf(a);
                        s[j]          = sinf(a);
                    }

                    // The twiddles depend on the offset within a block, not on the block, so one
                    // set serves the whole sweep.
                    for (size_t p0 = j0; p0 < n; p0 += 2 * h)
                        for (size_t j = 0; j < m; ++j)
                        {
                            const size_t p = p0 + j, q = p + h;
                            float        tr, ti;
                            if (DIR > 0)
                            {
                                tr = re[q] * c[j] + im[q] * s[j];
                                ti = im[q] * c[j] - re[q] * s[j];
                            }
                            else
                            {
                                tr = re[q] * c[j] - im[q] * s[j];
                                ti = im[q] * c[j] + re[q] * s[j];
                            }
                            // The q outputs are written first, while re[p] and im[p] still hold
                            // their inputs.
                            re[q] = re[p] - tr;
                            im[q] = im[p] - ti;
                            re[p] = re[p] + tr;
                            im[p] = im[p] + ti;
                        }
                }
            }
        }

        template <int DIR>
        void transform(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank)
        {
            const size_t n = size_t(1) << rank;
            fft_bits::permute(dst_re, dst_im, src_re, src_im, rank);
            first_radix4_pass<DIR>(dst_re, dst_im, n);
            radix2_passes<DIR>(dst_re, dst_im, n);
        }

        // Ranks 0 and 1 need no permutation; k scales the inverse.
        void transform_small(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank, float k)
        {
            if (rank == 0)
            {
                dst_re[0] = src_re[0];
                dst_im[0] = src_im[0];
                return;
            }
            // Both points are read before any write, so dst may be src.
            const float r0 = src_re[0], r1 = src_re[1];
            const float i0 = src_im[0], i1 = src_im[1];
            dst_re[0] = (r0 + r1) * k;
            dst_im[0] = (i0 + i1) * k;
            dst_re[1] = (r0 - r1) * k;
            dst_im[1] = (i0 - i1) * k;
        }
    }

    void direct_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank)
    {
        if (rank > FFT_MAX_RANK)
            return;
        if (rank < 2)
            transform_small(dst_re, dst_im, src_re, src_im, rank, 1.0f);
        else
            transform<1>(dst_re, dst_im, src_re, src_im, rank);
    }

    void reverse_fft(float *dst_re, float *dst_im, const float *src_re, const float *src_im, size_t rank)
    {
        if (rank > FFT_MAX_RANK)
            return;
        if (rank < 2)
        {
            // 0.5 is 1/n for rank 1; rank 0 ignores the factor, as its n is 1.
            transform_small(dst_re, dst_im, src_re, src_im, rank, 0.5f);
            return;
        }
        transform<-1>(dst_re, dst_im, src_re, src_im, rank);
        dsp::normalize_fft(dst_re, dst_im, dst_re, dst_im, rank);
    }
}
