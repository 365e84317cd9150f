#include <core/dynamics/knee_curve.h>
#include <core/interpolation.h>

namespace urx
{
    void knee_curve_t::init(float threshold, float knee, float slope, bool rising)
    {
        const float log_low  = logf(threshold * knee);
        const float log_high = logf(threshold / knee);

        this->unity_edge    = (rising) ? log_low : log_high;
        this->slope_edge    = (rising) ? log_high : log_low;
        this->log_threshold = logf(threshold);
        this->slope         = slope;
        this->rising        = rising;

        // A 0 dB knee has equal edges: the fit would divide by zero, and the
        // knee branch is then reached only exactly at the threshold, where
        // unity (ln output = ln input) is the exact value of both neighbours.
        if (log_low < log_high)
            interpolation::hermite_quadratic(poly, unity_edge, unity_edge, 1.0f, slope_edge, slope);
        else
        {
            poly[0] = 0.0f;
            poly[1] = 1.0f;
            poly[2] = 0.0f;
        }
    }
}
