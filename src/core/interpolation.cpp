/*
 * Computes polynomial coefficients, highest power first, for curves that join two points smoothly.
 */
#include <core/interpolation.h>

namespace urx
{
    namespace interpolation
    {
        void hermite_quadratic(float *p, float x0, float y0, float k0, float x1, float k1)
        {
            // Slopes match at both ends but the value just at x0. x0 = 0, y0 = 1, k0 = 0, x1 = 2,
            // k1 = 4 gives x^2 + 1. The two x must differ.
            p[0] = (k0 - k1) * 0.5f / (x0 - x1);
            p[1] = k0 - 2.0f * p[0] * x0;
            p[2] = y0 - p[0] * x0 * x0 - p[1] * x0;
        }

        void hermite_cubic(float *p, float x0, float y0, float k0, float x1, float y1, float k1)
        {
            // Differences in single precision, the rest in double: the
            // coefficients of a narrow knee grow large and cancel.
            const float  dx  = x1 - x0;
            const float  dy  = y1 - y0;
            const double s   = double(dy) / dx;
            const double dx3 = double(dx) * dx * dx;
            // Value and slope match at both ends. From (0, 0) to (1, 1) with flat slopes, a = -2,
            // b = 3 and c = d = 0.
            const double a   = ((double(k0) + k1) * dx - 2.0 * dy) / dx3;
            const double b   = (s - k0 + ((2.0 * x0 - x1) * x0 - double(x1) * x1) * a) / dx;
            const double c   = s - (double(x0) * (double(x0) + x1) + double(x1) * x1) * a - (double(x0) + x1) * b;
            const double d   = y0 - ((a * x0 + b) * x0 + c) * x0;

            p[0] = float(a);
            p[1] = float(b);
            p[2] = float(c);
            p[3] = float(d);
        }
    }
}
