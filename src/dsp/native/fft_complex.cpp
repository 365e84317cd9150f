/*
 * Multiplies complex arrays held as separate real and imaginary parts and converts them to and
 * from modulus and argument. Arguments come out in radians, counted from 0 up to a full turn
 * rather than from -pi to pi. Each loop works element by element and reads its inputs before
 * writing, so outputs may overlay inputs index for index.
 */
#include <math.h>

#include <dsp/native/fft.h>

namespace native
{
    void complex_mul(float *dst_re, float *dst_im, const float *src1_re, const float *src1_im,
                     const float *src2_re, const float *src2_im, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const float ar = src1_re[i], ai = src1_im[i];
            const float br = src2_re[i], bi = src2_im[i];
            dst_re[i] = ar * br - ai * bi;
            dst_im[i] = ar * bi + ai * br;
        }
    }

    void complex_mod(float *dst_mod, const float *src_re, const float *src_im, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const float re = src_re[i], im = src_im[i];
            dst_mod[i] = sqrtf(re * re + im * im);
        }
    }

    void complex_cvt2modarg(float *dst_mod, float *dst_arg, const float *src_re, const float *src_im, size_t count)
    {
        const double two_pi = 2.0 * M_PI;
        for (size_t i = 0; i < count; ++i)
        {
            const float re = src_re[i], im = src_im[i];
            const float r2 = re * re, i2 = im * im;
            const float mod = sqrtf(r2 + i2);

            // A zero point has argument 0 (not 0/0) so that a round trip
            // gives 0 back.
            double arg;
            if (mod == 0.0f)
                arg = 0.0;
            else if (r2 > i2)
            {
                // acos gives 0 to pi and cannot tell the sign of im, so the lower half plane is
                // mirrored: (3, -1) gives about 0.322, then 5.961.
                arg = acos(double(re) / double(mod));
                if (im < 0.0f)
                    arg = two_pi - arg;
            }
            else if (re > 0.0f)
            {
                // asin gives a negative angle below the real axis; a full turn brings it into
                // range.
                arg = asin(double(im) / double(mod));
                if (im < 0.0f)
                    arg += two_pi;
            }
            else
                arg = M_PI - asin(double(im) / double(mod));

            dst_mod[i] = mod;
            dst_arg[i] = float(arg);
        }
    }

    void complex_cvt2reim(float *dst_re, float *dst_im, const float *src_mod, const float *src_arg, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const float mod = src_mod[i], arg = src_arg[i];
            dst_re[i] = cosf(arg) * mod;
            dst_im[i] = sinf(arg) * mod;
        }
    }
}
