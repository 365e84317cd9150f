#include <core/dynamics/expander.h>

#include <math.h>

namespace urx
{
    Expander::Expander():
        GainComputer(true)
    {
    }

    Expander::~Expander()
    {
    }

    void Expander::update_settings()
    {
        // Upward: unity below the knee, slope ratio above it, with a ceiling
        // that keeps the exponential finite; downward the mirror image,
        // unity above the knee.
        update(ratio, upward, 0.0f, (upward) ? 1e10f : INFINITY);
    }
}
