#include <core/dynamics/compressor.h>

#include <math.h>

namespace urx
{
    Compressor::Compressor():
        GainComputer(false)
    {
    }

    Compressor::~Compressor()
    {
    }

    void Compressor::update_settings()
    {
        // Downward: unity below the knee, slope 1/ratio above it; upward the
        // mirror image, unity above the knee, with a floor that keeps
        // silence out of -inf.
        update(1.0f / ratio, !upward, (upward) ? 1e-10f : 0.0f, INFINITY);
    }
}
