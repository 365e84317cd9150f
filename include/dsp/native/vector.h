#ifndef URX_DSP_NATIVE_VECTOR_H_
#define URX_DSP_NATIVE_VECTOR_H_

#include <stddef.h>

struct pair_extrema_t;

// Portable vector members of the operation table. They define the results
// that every other family is tested against; any float alignment works, and
// an output may be the same array as an input unless noted. All of them may
// be called from any thread.
namespace native
{
    // Copy, fill and order.
    void copy(float *dst, const float *src, size_t count); // no overlap
    void move(float *dst, const float *src, size_t count); // overlap allowed
    void fill(float *dst, float value, size_t count);
    void fill_zero(float *dst, size_t count);
    void fill_one(float *dst, size_t count);
    void fill_minus_one(float *dst, size_t count);
    void reverse(float *dst, size_t count);

    // Replacement of non-finite values and denormals.
    void copy_saturated(float *dst, const float *src, size_t count);
    void saturate(float *dst, size_t count);
    void avoid_denormals(float *dst, const float *src, size_t count);

    // Element-wise arithmetic.
    void abs(float *dst, const float *src, size_t count);
    void scale(float *dst, const float *src, float k, size_t count);
    void multiply(float *dst, const float *src1, const float *src2, size_t count);
    void add(float *dst, const float *src, size_t count);
    void sub(float *dst, const float *src, size_t count);
    void add_multiplied(float *dst, const float *src, float k, size_t count);
    void sub_multiplied(float *dst, const float *src, float k, size_t count);
    void accumulate(float *dst, const float *src, float k, float p, size_t count);
    void integrate(float *dst, const float *src, float k, size_t count);
    void mix(float *dst, const float *src1, const float *src2, float k1, float k2, size_t count);
    void mix_add(float *dst, const float *src1, const float *src2, float k1, float k2, size_t count);

    // Reductions; 0 for an empty array.
    float  min(const float *src, size_t count);
    float  max(const float *src, size_t count);
    float  abs_max(const float *src, size_t count);
    float  abs_min(const float *src, size_t count);
    size_t abs_max_index(const float *src, size_t count);
    size_t abs_min_index(const float *src, size_t count);
    void   minmax(const float *src, size_t count, float *min, float *max); // untouched for 0
    size_t min_index(const float *src, size_t count);
    size_t max_index(const float *src, size_t count);
    float  h_sum(const float *src, size_t count);
    float  h_sqr_sum(const float *src, size_t count);
    float  h_abs_sum(const float *src, size_t count);
    float  scalar_mul(const float *a, const float *b, size_t count);

    // Magnitudes and element-wise products that return the largest
    // magnitude of what they stored (NaN when one of them is NaN, 0 for none), and both extremes
    // of the magnitudes in one pass, as abs_min and abs_max give them.
    float abs_and_max(float *dst, const float *src, size_t count);
    float abs_mid_max(float *m, const float *l, const float *r, size_t count);
    float scale_abs_max(float *dst, const float *src, float k, size_t count);
    float multiply_abs_max(float *dst, const float *src1, const float *src2, size_t count);
    void  scale_pair_abs_max(float *dst1, float *dst2, const float *src1, const float *src2, float k, size_t count,
                             float *peak1, float *peak2);
    void  multiply_pair_extrema(float *dst1, float *dst2, const float *src1, const float *src2, const float *k,
                                const float *env, size_t count, pair_extrema_t *levels);
    void  abs_minmax(const float *src, size_t count, float *min, float *max);

    // Normalisation, composed of table operations.
    void abs_normalized(float *dst, const float *src, size_t count);
    void normalize(float *dst, const float *src, size_t count);

    // Sliding dot product; convolve reads count + length - 1 source elements.
    float convolve_single(const float *src, const float *conv, size_t length);
    void  convolve(float *dst, const float *src, const float *conv, size_t length, size_t count);

    // Stereo conversion; outputs may be the input arrays.
    void lr_to_ms(float *m, float *s, const float *l, const float *r, size_t count);
    void lr_to_mid(float *m, const float *l, const float *r, size_t count);
    void lr_to_side(float *s, const float *l, const float *r, size_t count);
    void ms_to_lr(float *l, float *r, const float *m, const float *s, size_t count);
    void ms_to_left(float *l, const float *m, const float *s, size_t count);
    void ms_to_right(float *r, const float *m, const float *s, size_t count);

    // Four-element vectors.
    float vec4_scalar_mul(const float *a, const float *b);
    float vec4_push(float *v, float value);
    float vec4_unshift(float *v, float value);
    void  vec4_zero(float *v);

    // Graph projection and pixels.
    void axis_apply_log(float *x, float *y, const float *v, float zero, float norm_x, float norm_y, size_t count);
    void rgba32_to_bgra32(void *dst, const void *src, size_t count);
}

#endif // URX_DSP_NATIVE_VECTOR_H_
