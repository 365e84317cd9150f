#include <xmmintrin.h>

#include <dsp/sse/biquad.h>

namespace sse
{
    namespace
    {
        // r = (p0 + p2) + (p1 + p3) + ir[4]*x with p = ir[0..3]*buf; the new
        // history is {r, x, old buf[0], old buf[1]}.
        inline __m128 direct_form1_step(__m128 &hist, __m128 ir, float ir4, float x, float &r)
        {
            const __m128 p = _mm_mul_ps(ir, hist);
            const __m128 s = _mm_add_ps(p, _mm_movehl_ps(p, p));
            r              = _mm_cvtss_f32(_mm_add_ss(s, _mm_shuffle_ps(s, s, _MM_SHUFFLE(1, 1, 1, 1))));
            r += ir4 * x;
            hist = _mm_movelh_ps(_mm_unpacklo_ps(_mm_set_ss(r), _mm_set_ss(x)), hist);
            return hist;
        }
    }

    float biquad_process(float *buf, const float *ir, float sample)
    {
        // Aligned loads: buf and ir must lie on 16-byte boundaries here, which the block function
        // does not need.
        __m128 hist = _mm_load_ps(buf);
        float  r;
        direct_form1_step(hist, _mm_load_ps(ir), ir[4], sample, r);
        _mm_store_ps(buf, hist);
        return r;
    }

    void biquad_process_multi(float *dst, const float *src, size_t count, float *buf, const float *ir)
    {
        __m128       hist = _mm_loadu_ps(buf);
        const __m128 w    = _mm_loadu_ps(ir);
        const float  ir4  = ir[4];
        // The sample is passed by value, so dst may be the same array as src.
        for (size_t i = 0; i < count; ++i)
            direct_form1_step(hist, w, ir4, src[i], dst[i]);
        _mm_storeu_ps(buf, hist);
    }
}
