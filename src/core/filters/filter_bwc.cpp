/*
 * Builds analog prototype sections for Butterworth-style filters, with the filter frequency
 * normalised to s = 1j. Each case appends its sections through add_cascade and does not reset the
 * cascade, so calling it twice puts two filters in series. The overall gain is either placed in
 * the first section or split into equal roots over the sections. The sections are made digital
 * later, by the bilinear or the matched transform.
 */
#include <core/filters/filter.h>

#include <math.h>

#include "prototype.h"

namespace urx
{
    // Angle terms of section i of n: e = sin((2i + 1) * pi / (4n)) and
    // m = sqrt(1 - e^2) in single precision.
    static inline void section_angle(double *e, float *m, size_t i, size_t n)
    {
        *e = sin(double(2 * i + 1) * M_PI / double(4 * n));
        *m = sqrtf(float(1.0 - *e * *e));
    }

    // Shelf damping: 1 for a flat shelf or quality 0, below 1 as the
    // quality grows and the gain moves away from 1.
    static inline double shelf_damping(double a, double quality)
    {
        // a and 1/a give the same exponent, so a boost and the matching cut get equal damping. For
        // a = 4 and quality 1 the result is 1 / ((1 - exp(-2.25)) + 1), about 0.53.
        return 1.0 / ((1.0 - exp(2.0 - a - 1.0 / a)) * quality + 1.0);
    }

    // Butterworth poles on the unit circle at quality 0; a quality above 0
    // scales their real parts by 1/(quality + 1).
    void Filter::calc_bwc_filter(size_t type, const filter_params_t *p)
    {
        size_t               n  = p->slope;
        double               g0 = p->gain;
        double               qf = p->quality;
        double               r  = p->freq2;
        float                bf = 1.0f / (p->quality + 1.0f);
        double               b  = bf;
        prototype_section_t *c;

        switch (type)
        {
            case FILTER_BWC_LOWPASS:
            case FILTER_BWC_HIGHPASS:
            {
                bool   hp = (type == FILTER_BWC_HIGHPASS);
                size_t k  = 0;
                if (n & 1)
                {
                    // The first-order section takes the whole gain; k then starts at 1, which
                    // leaves g at 1 in the loop below.
                    prototype::set_first_order(add_cascade(), hp, g0);
                    k = 1;
                }
                for (; k < n; k += 2)
                {
                    // For odd n the sections sit at odd multiples of pi/(2n),
                    // as for even n.
                    size_t j  = k - (n & 1) + 1;
                    double e  = sin(double(j) * M_PI / double(2 * n));
                    float  m  = sqrtf(float(1.0 - e * e));
                    // Multiplied by o, the low-pass denominator becomes s^2 + 2*b*m*s + o, with
                    // roots at -b*m +- j*e. For n = 4 and quality 0, o is 1 and the two sections
                    // get damping terms of about 1.85 and 0.77.
                    double o  = float(b * b * m * m + e * e);
                    double g  = (k == 0) ? g0 : 1.0;
                    double bm = 2.0 * b * m / o;

                    c = add_cascade();
                    // The high-pass swaps the constant and s^2 terms of the low-pass, which
                    // mirrors the response around the filter frequency.
                    if (hp)
                        prototype::set(c, 0.0, 0.0, g, 1.0 / o, bm, 1.0);
                    else
                        prototype::set(c, g, 0.0, 0.0, 1.0, bm, 1.0 / o);
                }
                break;
            }

            case FILTER_BWC_LOWSHELF:
            case FILTER_BWC_HIGHSHELF:
            {
                // Half of the gain in decibels comes from the sections and half from the scale
                // call on the first one. With gain 16, n = 2 and quality 0, d^2 is 2, so a low
                // shelf reaches 2 * 2 * 4 = 16 at the bottom and 0.5 * 0.5 * 4 = 1 at the top. The
                // gain must be above zero, because root takes its logarithm.
                double a = sqrt(g0);
                double d = prototype::root(a, 2.0 * n);
                // With a quality above 0 the terms o fall below 1, so the
                // shelf levels become G / o^n and o^n instead of G and 1:
                // the quality also deepens these shelves.
                double cd = shelf_damping(a, qf);

                for (size_t i = 0; i < n; ++i)
                {
                    double e;
                    float  m;
                    // The angles step over 4n, so n second-order sections form a slope of 2n
                    // poles, while the low-pass and high-pass above have n poles.
                    section_angle(&e, &m, i, n);
                    double o = cd * cd * m * m + e * e;
                    double w = 2.0 * cd * m;

                    c = add_cascade();
                    if (type == FILTER_BWC_LOWSHELF)
                        prototype::set(c, d, w, o / d, o / d, w, d);
                    else
                        prototype::set(c, o / d, w, d, d, w, o / d);
                    // The factor may enter once only; applied in each section it would be raised
                    // to the power n.
                    if (i == 0)
                        prototype::scale(c, a);
                }
                break;
            }

            case FILTER_BWC_BELL:
            {
                // Each step adds two sections: one moves the level to k2 above the filter
                // frequency, the other brings it back to 1. With gain 16 and n = 2, k2 is 4 and
                // the pair ends at 4 * 1/4 = 1.
                double k  = prototype::root(g0, 2.0 * n);
                double k2 = k * k;

                for (size_t i = 0; i < n; ++i)
                {
                    double e;
                    float  m;
                    section_angle(&e, &m, i, n);
                    double w = 2.0 * b * m;
                    double o = b * b * m * m + e * e;

                    // For a cut the numerators and denominators trade places, with k below 1
                    // standing in for 1/k. A cut by 1/G is therefore the exact inverse of a boost
                    // by G.
                    if (g0 >= 1.0)
                    {
                        prototype::set(add_cascade(), 1.0, w * k / o, k2 / o, 1.0, w / o, 1.0 / o);
                        prototype::set(add_cascade(), 1.0, w / k, o / k2, 1.0, w, o);
                    }
                    else
                    {
                        prototype::set(add_cascade(), 1.0, w / o, 1.0 / o, 1.0, w / (k * o), 1.0 / (k2 * o));
                        prototype::set(add_cascade(), 1.0, w, o, 1.0, w * k, o * k2);
                    }
                }
                break;
            }

            case FILTER_BWC_SHELF_PAIR_IN:
            case FILTER_BWC_SHELF_PAIR_OUT:
            {
                bool   in = (type == FILTER_BWC_SHELF_PAIR_IN);
                // a and bb are inverses of each other. At quality 0 and with r below 1, the inner
                // variant has gain g0 between the two corners and 1 outside them; the outer
                // variant has 1 between them and g0 outside.
                double a  = (in) ? sqrt(g0) : sqrt(1.0 / g0);
                double bb = (in) ? sqrt(1.0 / g0) : sqrt(g0);
                double ka = prototype::root(a, 2.0 * n);
                double kb = prototype::root(bb, 2.0 * n);
                double ca = shelf_damping(a, qf);
                double cb = shelf_damping(bb, qf);
                double r2 = r * r;

                for (size_t i = 0; i < n; ++i)
                {
                    double e;
                    float  m;
                    section_angle(&e, &m, i, n);

                    // The first section of each pair makes the step at s = 1: up to g0 for the
                    // inner variant, down from g0 for the outer one.
                    double x  = (in) ? ka : kb;
                    double cx = (in) ? ca : cb;
                    double ox = cx * cx * m * m + e * e;
                    double wx = 2.0 * cx * m;

                    c = add_cascade();
                    if (in)
                        prototype::set(c, ox / x, wx, x, x, wx, ox / x);
                    else
                        prototype::set(c, x, wx, ox / x, ox / x, wx, x);
                    if (i == 0)
                        prototype::scale(c, (in) ? a : bb);

                    // The second section has s multiplied by r, which puts its step at s = 1/r.
                    // For the inner variant with gain 4 and n = 1, it goes from 2 * 0.5 = 1 down
                    // to 0.5 * 0.5 = 0.25 and so cancels the first step.
                    double o = ca * ca * m * m + e * e;
                    double w = 2.0 * ca * r * m;
                    c        = add_cascade();
                    prototype::set(c, ka, w, o * r2 / ka, o / ka, w, ka * r2);
                    if (i == 0)
                        prototype::scale(c, bb);
                }
                break;
            }

            case FILTER_BWC_BANDPASS:
            {
                for (size_t i = 0; i < n; ++i)
                {
                    double e;
                    float  m;
                    section_angle(&e, &m, i, n);
                    double o  = float(b * b * m * m + e * e);
                    double bm = 2.0 * b * m / o;

                    // A high-pass with its corner at s = 1 is followed by a low-pass with s scaled
                    // by r, so its corner is at 1/r. The gain goes into the first high-pass alone.
                    prototype::set(add_cascade(), 0.0, 0.0, (i == 0) ? g0 : 1.0, 1.0 / o, bm, 1.0);
                    prototype::set(add_cascade(), 1.0, 0.0, 0.0, 1.0, bm * r, r * r / o);
                }
                break;
            }

            default:
                // An unknown type adds no sections and switches the filter off.
                mode = MODE_NONE;
                break;
        }
    }
}
