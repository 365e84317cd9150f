#ifndef URX_CORE_DYNAMICS_KNEE_CURVE_H_
#define URX_CORE_DYNAMICS_KNEE_CURVE_H_

#include <math.h>

namespace urx
{
    // Static transfer curve of a single-band compressor or expander, in the
    // log domain: unity gain on one side of the threshold, a straight line of
    // the given slope on the other, and a parabola between the two edges of
    // the knee that meets both in value and slope. Plain data so that hot
    // loops can keep a copy in locals.
    struct knee_curve_t
    {
            float unity_edge;    // ln level where the knee leaves unity gain
            float slope_edge;    // ln level where the straight line begins
            float log_threshold; // ln threshold
            float slope;         // log-domain slope of the straight line
            float poly[3];       // ln output = (poly[0]*L + poly[1])*L + poly[2] in the knee
            bool  rising;        // the straight line lies above the threshold

            // threshold > 0 and 0 < knee <= 1; a knee of 1 (0 dB) has no width.
            void init(float threshold, float knee, float slope, bool rising);

            // Gain factor at the ln level l.
            float gain(float l) const
            {
                if ((rising) ? (l < unity_edge) : (l > unity_edge))
                    return 1.0f;
                if ((rising) ? (l > slope_edge) : (l < slope_edge))
                    return expf((slope - 1.0f) * (l - log_threshold));
                return expf((poly[0] * l + poly[1] - 1.0f) * l + poly[2]);
            }
    };
}

#endif // URX_CORE_DYNAMICS_KNEE_CURVE_H_
