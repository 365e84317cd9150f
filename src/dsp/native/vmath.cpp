/*
 * Scalar natural logarithm and exponential in single precision. Both split the argument into a
 * power of two and a small remainder, evaluate a polynomial on the remainder and put the power
 * back. SSE2 builds also get the same coefficients as a table, each repeated in four lanes.
 */
#include <dsp/vmath.h>
#include <dsp/float_rounding.h>

#include "../bits.h"

namespace dsp
{
    namespace vmath
    {
#if defined(__SSE2__)
        namespace
        {
            constexpr void splat(float (&lanes)[4], float value)
            {
                for (float &l : lanes)
                    l = value;
            }

            constexpr lane_constants_t lane_constants()
            {
                using namespace constants;
                lane_constants_t c = {};
                splat(c.one, 1.0f);
                splat(c.two, 2.0f);
                splat(c.half, 0.5f);
                splat(c.lg1, LG1);
                splat(c.lg2, LG2);
                splat(c.lg3, LG3);
                splat(c.lg4, LG4);
                splat(c.lg5, LG5);
                splat(c.lg6, LG6);
                splat(c.lg7, LG7);
                splat(c.log_ln2_hi, LOG_LN2_HI);
                splat(c.log_ln2_lo, LOG_LN2_LO);
                splat(c.exp_min, EXP_MIN);
                splat(c.exp_max, EXP_MAX);
                splat(c.log2e, LOG2E);
                splat(c.rounder, ROUNDER);
                splat(c.exp_ln2_hi, EXP_LN2_HI);
                splat(c.exp_ln2_lo, EXP_LN2_LO);
                splat(c.p0, P0);
                splat(c.p1, P1);
                splat(c.p2, P2);
                splat(c.p3, P3);
                splat(c.p4, P4);
                splat(c.p5, P5);
                return c;
            }
        }

        const lane_constants_t LANES = lane_constants();
#endif

        // x must be a positive normal number: the shift that extracts the exponent takes the sign
        // bit along, and the mantissa is given an implied leading one.
        float log(float x)
        {
            using namespace constants;
            const uint32_t ix    = load_bits(&x);
            const uint32_t m     = ix & MANTISSA;
            // A mantissa above about √2 carries into the octave bit, which adds one to k and
            // halves mant, so f stays near zero. For x = 3 the mantissa 1.5 carries: k = 2, mant =
            // 0.75.
            const uint32_t carry = (m + SQRT2_CARRY) & OCTAVE_BIT;
            const int32_t  k     = int32_t(ix >> 23) - EXPONENT_BIAS + int32_t(carry >> 23);
            const float    mant  = bits_to_float(m | (carry ^ ONE_BITS));

            const float f    = mant - 1.0f;
            const float s    = f / (2.0f + f);
            const float dk   = float(k);
            const float z    = s * s;
            const float w    = z * z;
            const float w2   = w * w;
            const float t1   = w * ((LG2 + w * LG4) + w2 * LG6);
            const float t2   = z * ((LG1 + w * LG3) + w2 * (LG5 + w * LG7));
            const float r    = t2 + t1;
            const float hfsq = 0.5f * f * f;

            const float tail = s * (hfsq + r) + dk * LOG_LN2_LO;
            return as_float(dk * LOG_LN2_HI - ((hfsq - tail) - f));
        }

        float exp(float x)
        {
            using namespace constants;
            // NaN fails this comparison and becomes EXP_MIN; it fails the test at the return too,
            // so the result is 0.
            float c          = (x > EXP_MIN) ? x : EXP_MIN;
            c                = (c < EXP_MAX) ? c : EXP_MAX;
            // Adding ROUNDER pushes the fraction out of the mantissa and leaves the nearest
            // integer in the low bits of t. For x = 1, 1.44 gives n = 1, r is about 0.307 and the
            // result is 2·e^0.307, about 2.718.
            const float   t  = as_float(c * LOG2E + ROUNDER);
            const float   n  = t - ROUNDER;
            const int32_t ni = int32_t(load_bits(&t) - load_bits(&ROUNDER));
            const float   r  = (c - n * EXP_LN2_HI) - n * EXP_LN2_LO;

            const float r2 = r * r;
            const float p  = ((P0 * r + P1) * r2 + (P2 * r + P3)) * r2 + (P4 * r + P5);
            const float y  = (p * r2 + r) + 1.0f;

            const float scale = bits_to_float(uint32_t(ni + EXPONENT_BIAS) << 23);
            return (x >= EXP_MIN) ? as_float(y * scale) : 0.0f;
        }
    }
}
