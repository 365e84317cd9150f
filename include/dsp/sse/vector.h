#ifndef URX_DSP_SSE_VECTOR_H_
#define URX_DSP_SSE_VECTOR_H_

#include <stddef.h>

struct pair_extrema_t;

// SSE vector members of the operation table (processors with SSE and SSE2).
// Any alignment of every array, including the four-element vectors; an
// output may be the same array as an input unless noted. Results equal the
// portable family's except where noted. All of them may be called from any
// thread.
namespace sse
{
    // Block moves behind copy, move and the fills.
    void copy_forward(float *dst, const float *src, size_t count);  // dst below src or apart
    void copy_backward(float *dst, const float *src, size_t count); // dst above src or apart
    void fill_forward(float *dst, float value, size_t count);

    void copy(float *dst, const float *src, size_t count); // no overlap
    void move(float *dst, const float *src, size_t count); // overlap allowed
    void fill(float *dst, float value, size_t count);
    void fill_zero(float *dst, size_t count);
    void fill_one(float *dst, size_t count);
    void fill_minus_one(float *dst, size_t count);
    void reverse(float *dst, size_t count);

    // Rewrites every element, replaced or not.
    void copy_saturated(float *dst, const float *src, size_t count);
    void saturate(float *dst, size_t count);

    void abs(float *dst, const float *src, size_t count);
    void scale(float *dst, const float *src, float k, size_t count);
    void multiply(float *dst, const float *src1, const float *src2, size_t count);
    void add_multiplied(float *dst, const float *src, float k, size_t count);
    void sub_multiplied(float *dst, const float *src, float k, size_t count);
    // dst·(1 − k) + src·k: rounds differently from the portable member.
    void integrate(float *dst, const float *src, float k, size_t count);
    void mix(float *dst, const float *src1, const float *src2, float k1, float k2, size_t count);
    // (dst + src1·k1) + src2·k2.
    void mix_add(float *dst, const float *src1, const float *src2, float k1, float k2, size_t count);

    // Extremes; with NaN elements the result differs from the portable one.
    float min(const float *src, size_t count);
    float max(const float *src, size_t count);
    float abs_max(const float *src, size_t count);
    float abs_min(const float *src, size_t count);
    void  minmax(const float *src, size_t count, float *min, float *max);
    void  abs_minmax(const float *src, size_t count, float *min, float *max);
    void  normalize(float *dst, const float *src, size_t count);

    // Magnitudes and products that return the largest magnitude they stored; NaN when one
    // of them is NaN, so that the order of the lanes never shows.
    float abs_and_max(float *dst, const float *src, size_t count);
    float abs_mid_max(float *m, const float *l, const float *r, size_t count);
    float scale_abs_max(float *dst, const float *src, float k, size_t count);
    float multiply_abs_max(float *dst, const float *src1, const float *src2, size_t count);
    void  scale_pair_abs_max(float *dst1, float *dst2, const float *src1, const float *src2, float k, size_t count,
                             float *peak1, float *peak2);
    void  multiply_pair_extrema(float *dst1, float *dst2, const float *src1, const float *src2, const float *k,
                                const float *env, size_t count, pair_extrema_t *levels);

    // Sums in partial sums: round differently from the portable members.
    float h_sum(const float *src, size_t count);
    float h_sqr_sum(const float *src, size_t count);
    float h_abs_sum(const float *src, size_t count);
    float convolve_single(const float *src, const float *conv, size_t length);
    void  convolve(float *dst, const float *src, const float *conv, size_t length, size_t count);

    void lr_to_ms(float *m, float *s, const float *l, const float *r, size_t count);
    void lr_to_mid(float *m, const float *l, const float *r, size_t count);
    void lr_to_side(float *s, const float *l, const float *r, size_t count);
    void ms_to_lr(float *l, float *r, const float *m, const float *s, size_t count);
    void ms_to_left(float *l, const float *m, const float *s, size_t count);
    void ms_to_right(float *r, const float *m, const float *s, size_t count);

    // (a0·b0 + a2·b2) + (a1·b1 + a3·b3).
    float vec4_scalar_mul(const float *a, const float *b);
    float vec4_push(float *v, float value);
    float vec4_unshift(float *v, float value);
    void  vec4_zero(float *v);

    // Logarithm by a polynomial approximation; a NaN element takes the floor.
    void axis_apply_log(float *x, float *y, const float *v, float zero, float norm_x, float norm_y, size_t count);
    void rgba32_to_bgra32(void *dst, const void *src, size_t count);
}

#endif // URX_DSP_SSE_VECTOR_H_
