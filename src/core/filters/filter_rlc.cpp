/*
 * Builds analog prototype sections whose damping comes straight from the quality, with the filter
 * frequency at s = 1j. Sections of one filter share the same damping, so a higher slope repeats a
 * section instead of spreading poles along a circle. Like the Butterworth builder, it appends
 * through add_cascade and leaves the conversion to digital form to the later transforms.
 */
#include <core/filters/filter.h>

#include <math.h>

#include "prototype.h"

namespace urx
{
    // Plain resonant second-order sections; the quality sets the damping.
    void Filter::calc_rlc_filter(size_t type, const filter_params_t *p)
    {
        size_t               n  = p->slope;
        double               g0 = p->gain;
        // Quality 0 gives q = 2, a double real pole since 1 + 2s + s^2 = (1 + s)^2; quality 3
        // gives 0.5, a clear resonance.
        double               q  = 2.0 / (p->quality + 1.0);
        double               r  = p->freq2;
        prototype_section_t *c;

        switch (type)
        {
            case FILTER_RLC_LOWPASS:
            case FILTER_RLC_HIGHPASS:
            {
                bool   hp = (type == FILTER_RLC_HIGHPASS);
                size_t k  = 0;
                // An odd slope needs one first-order section: n = 5 makes one of first order and
                // two of second order. Whichever section comes first carries the gain.
                if (n & 1)
                {
                    prototype::set_first_order(add_cascade(), hp, g0);
                    k = 1;
                }
                for (; k < n; k += 2)
                {
                    double g = (k == 0) ? g0 : 1.0;
                    c        = add_cascade();
                    prototype::set(c, (hp) ? 0.0 : g, 0.0, (hp) ? g : 0.0, 1.0, q, 1.0);
                }
                break;
            }

            case FILTER_RLC_LOWSHELF:
            case FILTER_RLC_HIGHSHELF:
            {
                double a = sqrt(g0);
                // Each section steps by d^2 = a^(1/n), so n sections give a. Scaling by a once
                // then sets one side of the shelf to g0 and the other to 1.
                double d = prototype::root(a, 2.0 * n);
                for (size_t i = 0; i < n; ++i)
                {
                    c = add_cascade();
                    if (type == FILTER_RLC_HIGHSHELF)
                        prototype::set(c, 1.0 / d, q, d, d, q, 1.0 / d);
                    else
                        prototype::set(c, d, q, 1.0 / d, 1.0 / d, q, d);
                    if (i == 0)
                        prototype::scale(c, a);
                }
                break;
            }

            case FILTER_RLC_BELL:
            case FILTER_RLC_RESONANCE:
            {
                // At s = 1j the constant and s^2 terms cancel, which leaves sin(th) / cos(th) = g
                // per section. With gain 4 and n = 2, g is 2 and the two sections reach 4, while
                // far from the centre the level stays 1.
                double g  = prototype::root(g0, n);
                double th = atan(g);
                // Replacing g by 1/g keeps the bell's k and swaps sine and cosine, so cut and
                // boost are exact inverses.
                double k  = (type == FILTER_RLC_BELL) ?
                     2.0 * (1.0 / g + g) / (2.0 * p->quality / n + 1.0) :
                     q;
                for (size_t i = 0; i < n; ++i)
                {
                    c = add_cascade();
                    prototype::set(c, 1.0, k * sin(th), 1.0, 1.0, k * cos(th), 1.0);
                }
                break;
            }

            case FILTER_RLC_NOTCH:
                c = add_cascade();
                // The numerator g0 * (1 + s^2) is zero at the filter frequency and the level is g0
                // far from it. One section is made whatever the slope.
                prototype::set(c, g0, 0.0, g0, 1.0, q, 1.0);
                break;

            case FILTER_RLC_SHELF_PAIR_IN:
            case FILTER_RLC_SHELF_PAIR_OUT:
            {
                bool   in = (type == FILTER_RLC_SHELF_PAIR_IN);
                // b is the inverse of a. With r below 1 the inner variant lifts the range between
                // the corners s = 1 and s = 1/r to g0, and the outer one lifts what lies outside
                // it.
                double a  = (in) ? sqrt(g0) : sqrt(1.0 / g0);
                double b  = (in) ? sqrt(1.0 / g0) : sqrt(g0);
                double ka = prototype::root(a, 2.0 * n);
                double kb = prototype::root(b, 2.0 * n);
                double q2 = 2.0 * r / (p->quality + 1.0);
                double r2 = r * r;

                for (size_t i = 0; i < n; ++i)
                {
                    c = add_cascade();
                    if (in)
                        prototype::set(c, 1.0 / ka, q, ka, ka, q, 1.0 / ka);
                    else
                        prototype::set(c, kb, q, 1.0 / kb, 1.0 / kb, q, kb);
                    if (i == 0)
                        prototype::scale(c, (in) ? a : b);

                    c = add_cascade();
                    // Here s is scaled by r, so this step sits at 1/r.
                    prototype::set(c, 1.0 / kb, q2, kb * r2, kb, q2, r2 / kb);
                    if (i == 0)
                        prototype::scale(c, b);
                }
                break;
            }

            case FILTER_RLC_BANDPASS:
            {
                // At quality 0 the denominator is (s + 1) * (s + u), with corners at 1 and 1/r. At
                // the centre, s^2 = -u, each section divides by k, so the factor k^n in the first
                // one brings the peak to g0.
                double u = 1.0 / r;
                double k = (u + 1.0) / (p->quality + 1.0);
                for (size_t i = 0; i < n; ++i)
                {
                    c = add_cascade();
                    prototype::set(c, 0.0, (i == 0) ? g0 * pow(k, double(n)) : 1.0, 0.0, u, k, 1.0);
                }
                break;
            }

            default:
                mode = MODE_NONE;
                break;
        }
    }
}
