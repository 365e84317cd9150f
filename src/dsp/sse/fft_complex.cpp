/*
 * Multiplies complex arrays and takes their moduli, with real and imaginary parts in separate
 * arrays. Each public function steps through four elements at a time and then singly, passing the
 * same index to one kernel whose Io type decides how many lanes are read and written. All accesses
 * are unaligned, so the arrays need no particular alignment.
 */
#include <emmintrin.h>

#include <dsp/sse/fft.h>

namespace sse
{
    namespace
    {
        // Four elements in the vector loop, lane 0 only in the tail, so that
        // every element gets the same arithmetic.
        struct wide_t
        {
                static inline __m128 load(const float *p) { return _mm_loadu_ps(p); }
                static inline void   store(float *p, __m128 v) { _mm_storeu_ps(p, v); }
        };

        // The arithmetic still runs on four lanes, but the load zeroes the upper three and the
        // store writes one float, so nothing past the array's end is touched.
        struct single_t
        {
                static inline __m128 load(const float *p) { return _mm_load_ss(p); }
                static inline void   store(float *p, __m128 v) { _mm_store_ss(p, v); }
        };

        template <class Io>
        inline void mul_at(float *dst_re, float *dst_im, const float *ar, const float *ai,
                           const float *br, const float *bi, size_t i)
        {
            // All four inputs are loaded before either store, so a destination may be the very
            // same array as a source. For (1 + 2i)(3 + 4i) the stores give 3 - 8 = -5 and 4 + 6 =
            // 10.
            const __m128 xr = Io::load(&ar[i]), xi = Io::load(&ai[i]);
            const __m128 yr = Io::load(&br[i]), yi = Io::load(&bi[i]);
            Io::store(&dst_re[i], _mm_sub_ps(_mm_mul_ps(xr, yr), _mm_mul_ps(xi, yi)));
            Io::store(&dst_im[i], _mm_add_ps(_mm_mul_ps(xr, yi), _mm_mul_ps(xi, yr)));
        }

        template <class Io>
        inline void mod_at(float *dst, const float *re, const float *im, size_t i)
        {
            const __m128 r = Io::load(&re[i]), m = Io::load(&im[i]);
            Io::store(&dst[i], _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(r, r), _mm_mul_ps(m, m))));
        }
    }

    void complex_mul(float *dst_re, float *dst_im, const float *src1_re, const float *src1_im,
                     const float *src2_re, const float *src2_im, size_t count)
    {
        size_t i = 0;
        // Written as i + 4 <= count because count - 4 would wrap for counts below 4. With count 7,
        // one vector step covers 0 to 3 and single steps cover 4 to 6.
        for (; i + 4 <= count; i += 4)
            mul_at<wide_t>(dst_re, dst_im, src1_re, src1_im, src2_re, src2_im, i);
        for (; i < count; ++i)
            mul_at<single_t>(dst_re, dst_im, src1_re, src1_im, src2_re, src2_im, i);
    }

    void complex_mod(float *dst_mod, const float *src_re, const float *src_im, size_t count)
    {
        size_t i = 0;
        for (; i + 4 <= count; i += 4)
            mod_at<wide_t>(dst_mod, src_re, src_im, i);
        for (; i < count; ++i)
            mod_at<single_t>(dst_mod, src_re, src_im, i);
    }
}
