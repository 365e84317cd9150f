/*
 * Filters a signal through 1, 2, 4 or 8 biquad sections in series. Each entry point picks the
 * gathering routine for its bank layout, which copies coefficients and state into sections_t,
 * calls run_in_series() and writes the state back to f->d. The next call therefore continues where
 * this one stopped, and blocks of a stream must be processed in order.
 */
#include <dsp/biquad.h>
#include <dsp/native/biquad.h>

namespace native
{
    namespace
    {
        // K sections gathered from one of the bank layouts into plain arrays,
        // so that one loop serves every layout.
        template <size_t K>
        struct sections_t
        {
                // The b terms are added, not subtracted, so the feedback coefficients must be
                // stored with their sign already applied.
                float a0[K], a1[K], a2[K], b1[K], b2[K];
                float s1[K], s2[K];
        };

        template <size_t K>
        void run_in_series(float *dst, const float *src, size_t count, sections_t<K> &q)
        {
            // Local copies cannot alias dst, so the compiler is free to keep the state in
            // registers during the loop.
            float s1[K], s2[K];
            for (size_t k = 0; k < K; ++k)
            {
                s1[k] = q.s1[k];
                s2[k] = q.s2[k];
            }

            for (size_t i = 0; i < count; ++i)
            {
                // Read before dst[i] is written, which allows dst and src to be the same buffer.
                float x = src[i];
                for (size_t k = 0; k < K; ++k)
                {
                    // The order is essential: y needs the old s1, and the new s1 needs the old s2.
                    // With a0 = b1 = 0.5 and the rest 0, an input of 1, 0 gives y = 0.5, leaves s1
                    // = 0.25, and then gives y = 0.25.
                    const float y = q.a0[k] * x + s1[k];
                    s1[k]         = (q.a1[k] * x + q.b1[k] * y) + s2[k];
                    s2[k]         = q.a2[k] * x + q.b2[k] * y;
                    // The output of this section is the input of the next, within the same sample.
                    x             = y;
                }
                dst[i] = x;
            }

            for (size_t k = 0; k < K; ++k)
            {
                q.s1[k] = s1[k];
                q.s2[k] = s2[k];
            }
        }

        // x1 and x2 layouts: section j at a[4j..4j+3] = {a0, a0, a1, a2},
        // b[4j..4j+1] = {b1, b2}, state at d[4j], d[4j + 1].
        template <size_t K>
        void run_interleaved(float *dst, const float *src, size_t count, biquad_t *f, const float *a, const float *b)
        {
            sections_t<K> q;
            for (size_t k = 0; k < K; ++k)
            {
                q.a0[k] = a[4 * k];
                // Index 4k + 1 is skipped because it repeats a0. Section 1 of an x2 bank thus
                // starts at a[4], with its state in d[4] and d[5].
                q.a1[k] = a[4 * k + 2];
                q.a2[k] = a[4 * k + 3];
                q.b1[k] = b[4 * k];
                q.b2[k] = b[4 * k + 1];
                q.s1[k] = f->d[4 * k];
                q.s2[k] = f->d[4 * k + 1];
            }
            run_in_series(dst, src, count, q);
            for (size_t k = 0; k < K; ++k)
            {
                f->d[4 * k]     = q.s1[k];
                f->d[4 * k + 1] = q.s2[k];
            }
        }

        // x4 and x8 layouts: one array per coefficient, s1 at d[j], s2 at d[K + j].
        template <size_t K, class Layout>
        void run_planar(float *dst, const float *src, size_t count, biquad_t *f, const Layout &c)
        {
            sections_t<K> q;
            for (size_t k = 0; k < K; ++k)
            {
                q.a0[k] = c.a0[k];
                q.a1[k] = c.a1[k];
                q.a2[k] = c.a2[k];
                q.b1[k] = c.b1[k];
                q.b2[k] = c.b2[k];
                q.s1[k] = f->d[k];
                // The s2 block starts right after the K values of s1, at d[4] for x4 and d[8] for
                // x8.
                q.s2[k] = f->d[K + k];
            }
            run_in_series(dst, src, count, q);
            for (size_t k = 0; k < K; ++k)
            {
                f->d[k]     = q.s1[k];
                f->d[K + k] = q.s2[k];
            }
        }
    }

    void biquad_process_x1(float *dst, const float *src, size_t count, biquad_t *f)
    {
        if (count > 0)
            run_interleaved<1>(dst, src, count, f, f->x1.a, f->x1.b);
    }

    void biquad_process_x2(float *dst, const float *src, size_t count, biquad_t *f)
    {
        if (count > 0)
            run_interleaved<2>(dst, src, count, f, f->x2.a, f->x2.b);
    }

    void biquad_process_x4(float *dst, const float *src, size_t count, biquad_t *f)
    {
        if (count > 0)
            run_planar<4>(dst, src, count, f, f->x4);
    }

    void biquad_process_x8(float *dst, const float *src, size_t count, biquad_t *f)
    {
        if (count > 0)
            run_planar<8>(dst, src, count, f, f->x8);
    }
}
