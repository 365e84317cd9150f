#ifndef URX_CORE_UTIL_RMS_RUNS_H_
#define URX_CORE_UTIL_RMS_RUNS_H_

#include <dsp/float_rounding.h>
#include <dsp/running_peak.h>

#include <math.h>
#include <stddef.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The sidechain's RMS over a window, sample by sample: the running sum
// takes the entering square and gives back the leaving one (p[i] leaves as
// the magnitude i enters). Each magnitude goes to h[i] before p[i] is read,
// as the history keeps it: p may reach into h when the window is shorter
// than the block. The sum stays a chain of single additions, in order,
// rounded to float (dsp::as_float) so that every block split and the
// one-sample form give the same levels; with SSE2 the squares, the
// divisions and the roots around it take four samples at a time. Inline at
// their uses, so that the levels' largest stays in the registers.
namespace urx
{
    namespace rms_runs
    {
        // Largest magnitude among the levels written, NaN when a NaN was
        // among them.
        using level_peak_t = dsp::running_peak_t;

        inline __attribute__((always_inline)) float level(float acc, float fw)
        {
            return (acc < 0.0f) ? 0.0f : sqrtf(acc / fw);
        }

#if defined(__SSE2__)
        // Four samples of the chain. The levels are never below zero, but
        // for -0 where the sum is -0, or NaN: their largest needs no
        // magnitude (the result's is taken), and a NaN among them makes
        // the sum after the last step NaN, as a NaN sum stays NaN, so it
        // needs no test of its own.
        template <bool PEAK>
        struct lanes_t
        {
                __m128       a; // the sum, in lane 0
                const __m128 w;
                __m128       mx = _mm_setzero_ps();

                lanes_t(float acc, float fw):
                    a(_mm_set_ss(acc)),
                    w(_mm_set1_ps(fw))
                {
                }

                // x enters as q leaves; returns the four levels.
                inline __attribute__((always_inline)) __m128 step(__m128 x, __m128 q)
                {
                    const __m128 d  = _mm_sub_ps(_mm_mul_ps(x, x), _mm_mul_ps(q, q));
                    const __m128 a0 = _mm_add_ss(a, d);
                    const __m128 a1 = _mm_add_ss(a0, _mm_shuffle_ps(d, d, _MM_SHUFFLE(1, 1, 1, 1)));
                    const __m128 a2 = _mm_add_ss(a1, _mm_movehl_ps(d, d));
                    const __m128 a3 = _mm_add_ss(a2, _mm_shuffle_ps(d, d, _MM_SHUFFLE(3, 3, 3, 3)));
                    a               = a3;
                    const __m128 s  = _mm_movelh_ps(_mm_unpacklo_ps(a0, a1), _mm_unpacklo_ps(a2, a3));
                    const __m128 r  = _mm_sqrt_ps(_mm_div_ps(s, w));
                    const __m128 y  = _mm_andnot_ps(_mm_cmplt_ps(s, _mm_setzero_ps()), r);
                    if (PEAK)
                        mx = _mm_max_ps(mx, y);
                    return y;
                }

                // One sample in lane 0, as from_magnitudes's last samples:
                // x enters as q leaves; returns the level in lane 0.
                inline __attribute__((always_inline)) __m128 step_one(__m128 x, __m128 q)
                {
                    a              = _mm_add_ss(a, _mm_sub_ss(_mm_mul_ss(x, x), _mm_mul_ss(q, q)));
                    const __m128 y = _mm_andnot_ps(_mm_cmplt_ss(a, _mm_setzero_ps()), _mm_sqrt_ss(_mm_div_ss(a, w)));
                    if (PEAK)
                        mx = _mm_max_ss(mx, y);
                    return y;
                }

                // The sum after the last step.
                inline __attribute__((always_inline)) float total() const { return _mm_cvtss_f32(a); }

                // The levels' largest, after one step at least, when the
                // sum after it is a number.
                inline __attribute__((always_inline)) float largest_number() const
                {
                    const __m128 half = _mm_max_ps(mx, _mm_movehl_ps(mx, mx));
                    return fabsf(_mm_cvtss_f32(_mm_max_ss(half, _mm_shuffle_ps(half, half, _MM_SHUFFLE(1, 1, 1, 1)))));
                }

                // The levels' largest to peak, after one step at least.
                inline __attribute__((always_inline)) void add_peak(level_peak_t *peak) const
                {
                    peak->add((isnan(total())) ? NAN : largest_number());
                }
        };
#endif

        // The levels of the magnitudes in out, written over them. Returns
        // the sum after the last sample.
        template <bool PEAK>
        inline __attribute__((always_inline)) float from_magnitudes(float *out, float *h, const float *p, size_t n, float acc, float fw, level_peak_t *peak)
        {
            size_t i = 0;
#if defined(__SSE2__)
            lanes_t<PEAK> v(acc, fw);
            for (; i + 4 <= n; i += 4)
            {
                const __m128 x = _mm_loadu_ps(&out[i]);
                _mm_storeu_ps(&h[i], x);
                _mm_storeu_ps(&out[i], v.step(x, _mm_loadu_ps(&p[i])));
            }
            acc = v.total();
            if (PEAK && (i > 0))
                v.add_peak(peak);
#endif
            for (; i < n; ++i)
            {
                const float x = out[i];
                h[i]          = x;
                acc           = dsp::as_float(acc + (x * x - p[i] * p[i]));
                out[i]        = level(acc, fw);
                if (PEAK)
                    peak->add(out[i]);
            }
            return acc;
        }

#if defined(__SSE2__)
        struct mid_result_t
        {
                float acc;  // the sum after the last sample
                float peak; // the levels' largest (when asked for), NaN when one is NaN
                bool  held; // every magnitude was a number no larger than the limit, and the sum is one
        };

        // The levels of the magnitudes of the middle of l and r, times
        // gain, to out: the passes of the magnitudes (the lanes of
        // abs_mid_max, then those of scale_abs_max) and of from_magnitudes
        // in one, with the same operations in the same order. The
        // magnitudes go to h. When one is NaN or above limit (not held),
        // the separate passes have a limit or a scan to apply first: then
        // h holds the magnitudes as those passes find them, out is to be
        // rewritten, and acc and peak are not the ones to keep. A NaN
        // magnitude leaves the sum NaN, so the lanes keep only their
        // largest magnitude for the limit; a sum that was NaN before the
        // block hands it back too, which costs only time. The last samples
        // take the same steps in lane 0, so that the run needs no call
        // (sqrtf has one for its errno) and few registers.
        template <bool PEAK>
        inline __attribute__((always_inline)) mid_result_t from_mid(float *out, float *h, const float *p, const float *l, const float *r, size_t n, float gain, float limit, float acc, float fw)
        {
            const __m128  half = _mm_set1_ps(0.5f);
            const __m128  g    = _mm_set1_ps(gain);
            const __m128  top  = _mm_set1_ps(limit);
            const __m128  sign = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
            __m128        most = _mm_setzero_ps();
            lanes_t<PEAK> v(acc, fw);
            size_t        i = 0;
            for (; i + 4 <= n; i += 4)
            {
                const __m128 m = _mm_and_ps(_mm_mul_ps(_mm_add_ps(_mm_loadu_ps(&l[i]), _mm_loadu_ps(&r[i])), half), sign);
                const __m128 x = _mm_mul_ps(m, g);
                most           = _mm_max_ps(most, x);
                _mm_storeu_ps(&h[i], x);
                _mm_storeu_ps(&out[i], v.step(x, _mm_loadu_ps(&p[i])));
            }
            for (; i < n; ++i)
            {
                const __m128 m = _mm_and_ps(_mm_mul_ss(_mm_add_ss(_mm_load_ss(&l[i]), _mm_load_ss(&r[i])), half), sign);
                const __m128 x = _mm_mul_ss(m, g);
                most           = _mm_max_ss(most, x);
                _mm_store_ss(&h[i], x);
                _mm_store_ss(&out[i], v.step_one(x, _mm_load_ss(&p[i])));
            }
            const float sum    = v.total();
            const bool  number = !isnan(sum);
            float       peak   = NAN;
            if (PEAK && number)
                peak = (n > 0) ? v.largest_number() : 0.0f;
            return { sum, peak, number && (_mm_movemask_ps(_mm_cmpnle_ps(most, top)) == 0) };
        }
#endif
    }
}

#endif // URX_CORE_UTIL_RMS_RUNS_H_
