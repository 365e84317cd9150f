#ifndef URX_SRC_CORE_FILTERS_PROTOTYPE_H_
#define URX_SRC_CORE_FILTERS_PROTOTYPE_H_

#include <math.h>

#include <core/filters/filter.h>

// Helpers shared by the prototype builders of Filter.
namespace urx
{
    namespace prototype
    {
        // Sets a section to (t0 + t1*s + t2*s^2) / (b0 + b1*s + b2*s^2).
        inline void set(prototype_section_t *c,
                        double t0, double t1, double t2,
                        double b0, double b1, double b2)
        {
            c->t[0] = t0;
            c->t[1] = t1;
            c->t[2] = t2;
            c->b[0] = b0;
            c->b[1] = b1;
            c->b[2] = b2;
        }

        // First-order low-pass g / (1 + s) or high-pass g*s / (1 + s).
        inline void set_first_order(prototype_section_t *c, bool highpass, double g)
        {
            set(c, (highpass) ? 0.0 : g, (highpass) ? g : 0.0, 0.0, 1.0, 1.0, 0.0);
        }

        // Puts a gain factor into the numerator.
        inline void scale(prototype_section_t *c, double k)
        {
            c->t[0] *= k;
            c->t[1] *= k;
            c->t[2] *= k;
        }

        // k^(1/n), as used for the per-section share of a gain.
        inline double root(double k, double n)
        {
            return exp(log(k) / n);
        }
    }
}

#endif // URX_SRC_CORE_FILTERS_PROTOTYPE_H_
