#ifndef URX_CORE_INTERPOLATION_H_
#define URX_CORE_INTERPOLATION_H_

// Hermite fits that round the knees of transfer curves. Pure functions, safe
// on any thread.

namespace urx
{
    namespace interpolation
    {
        // Parabola through (x0, y0) with slope k0 at x0 and slope k1 at x1:
        // y = p[0]*x^2 + p[1]*x + p[2]. Equal abscissas leave infinities or
        // NaN in p; callers that may pass them must not evaluate the result.
        void hermite_quadratic(float *p, float x0, float y0, float k0, float x1, float k1);

        // Cubic through (x0, y0) and (x1, y1) with slopes k0 and k1:
        // y = p[0]*x^3 + p[1]*x^2 + p[2]*x + p[3].
        void hermite_cubic(float *p, float x0, float y0, float k0, float x1, float y1, float k1);
    }
}

#endif // URX_CORE_INTERPOLATION_H_
