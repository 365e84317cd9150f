/*
 * Turns the analog prototype sections into digital ones and stores them in the active filter bank.
 * The bilinear transform warps the frequency axis but fixes the filter frequency; the matched
 * transform maps each root by an exponential and then corrects the gain. Both expect the bank to
 * be open between begin and end, take one slot per section, and stop early if the bank has no room
 * at all.
 */
#include <core/filters/filter.h>

#include <math.h>

namespace urx
{
    static void store_section(biquad_x1_t *f, double a0, double a1, double a2, double b1, double b2)
    {
        // The leading coefficient is stored twice; the banks of four and eight take it from a[0]
        // alone. Rounding to float waits until here, after the double arithmetic.
        f->a[0] = float(a0);
        f->a[1] = float(a0);
        f->a[2] = float(a1);
        f->a[3] = float(a2);
        f->b[0] = float(b1);
        f->b[1] = float(b2);
        f->b[2] = 0.0f;
        f->b[3] = 0.0f;
    }

    void Filter::bilinear_transform()
    {
        // s is replaced by k * (1 - 1/z) / (1 + 1/z), which puts the filter frequency exactly at s
        // = 1j. The frequency must lie above zero and below half the sample rate, or k is
        // unusable.
        double k  = 1.0 / tan(M_PI * params.freq / double(sample_rate));
        double k2 = k * k;

        for (size_t i = 0; i < cascade_count; ++i)
        {
            biquad_x1_t *f = active_bank->add_chain();
            if (f == nullptr)
                return;

            const prototype_section_t *c  = &cascades[i];
            double                     t2 = c->t[2] * k2;
            double                     b2 = c->b[2] * k2;
            // Dividing by the leading denominator term makes it 1. At a quarter of the sample rate
            // k is 1, so 1 / (1 + 2s + s^2) becomes a = 0.25, 0.5, 0.25 with both feedback terms
            // 0. Feedback terms are stored negated, ready to be added.
            double                     n  = 1.0 / (c->b[0] + c->b[1] * k + b2);

            store_section(f,
                          (c->t[0] + c->t[1] * k + t2) * n,
                          2.0 * (c->t[0] - t2) * n,
                          (c->t[0] - c->t[1] * k + t2) * n,
                          2.0 * (b2 - c->b[0]) * n,
                          (c->b[1] * k - b2 - c->b[0]) * n);
        }
    }

    // Maps the roots of one analog polynomial p0 + p1*s + p2*s^2 onto the
    // z-plane: z[0] + z[1]/z + z[2]/z^2.
    static void matched_polynomial(double *z, const double *p, double f, double t)
    {
        if (p[2] == 0.0)
        {
            if (p[1] == 0.0)
            {
                z[0] = p[0];
                z[1] = 0.0;
                z[2] = 0.0;
                return;
            }

            // s is relative to f, so this root is in hertz and t turns it into an exponent per
            // sample.
            double k    = p[1] / f;
            double root = -p[0] / k;
            z[0]        = k;
            z[1]        = -k * exp(root * t);
            z[2]        = 0.0;
            return;
        }

        double a = 1.0 / (f * f);
        double b = p[1] / (p[2] * f);
        double c = p[0] / p[2];
        double d = b * b - 4.0 * a * c;

        // The leading factor is arbitrary at this point, since the caller matches the gain
        // afterwards.
        z[0] = p[2];
        if (d >= 0.0)
        {
            double sd = sqrt(d);
            double r1 = (-b - sd) / (2.0 * a);
            double r2 = (sd - b) / (2.0 * a);
            z[1]      = -p[2] * (exp(r1 * t) + exp(r2 * t));
            z[2]      = p[2] * exp((r1 + r2) * t);
        }
        else
        {
            // A complex pair shares the radius exp(re * t), so a root with negative real part
            // lands inside the unit circle.
            double re = -b / (2.0 * a);
            double im = sqrt(-d) / (2.0 * a);
            z[1]      = -2.0 * p[2] * exp(re * t) * cos(im * t);
            z[2]      = p[2] * exp(2.0 * re * t);
        }
    }

    // |z[0]*e^(2jw) + z[1]*e^(jw) + z[2]|
    static double digital_magnitude(const double *z, double w)
    {
        double re = cos(2.0 * w) * z[0] + cos(w) * z[1] + z[2];
        double im = sin(2.0 * w) * z[0] + sin(w) * z[1];
        return sqrt(re * re + im * im);
    }

    // |p0 + p1*s + p2*s^2| at s = 0.1j
    static double analog_magnitude(const double *p)
    {
        double re = p[0] - 0.01 * p[2];
        double im = 0.1 * p[1];
        return sqrt(re * re + im * im);
    }

    void Filter::matched_transform()
    {
        double f = params.freq;
        double t = 2.0 * M_PI / double(sample_rate);
        // Gains are matched at a tenth of the filter frequency.
        double w = 2.0 * M_PI * (0.1 * f) / double(sample_rate);

        for (size_t i = 0; i < cascade_count; ++i)
        {
            biquad_x1_t *bq = active_bank->add_chain();
            if (bq == nullptr)
                return;

            const prototype_section_t *c = &cascades[i];
            double                     zt[3], zb[3];
            matched_polynomial(zt, c->t, f, t);
            matched_polynomial(zb, c->b, f, t);

            // This is the analog gain divided by the digital gain, so the mapped section meets the
            // prototype at the matching frequency.
            double g = (analog_magnitude(c->t) * digital_magnitude(zb, w)) /
                (analog_magnitude(c->b) * digital_magnitude(zt, w));
            // The denominator is normalised by n alone; the gain correction belongs to the
            // numerator.
            double n = 1.0 / zb[0];
            double k = n * g;

            store_section(bq, zt[0] * k, zt[1] * k, zt[2] * k, -zb[1] * n, -zb[2] * n);
        }
    }
}
