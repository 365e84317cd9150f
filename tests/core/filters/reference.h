#ifndef URX_TESTS_CORE_FILTERS_REFERENCE_H_
#define URX_TESTS_CORE_FILTERS_REFERENCE_H_

#include <complex>
#include <math.h>
#include <random>
#include <stddef.h>
#include <vector>

#include <core/filters/filter.h>
#include <support/uniform_noise.h>

// Independent double-precision references and common inputs of the filter
// tests.
namespace reference
{
    inline urx::filter_params_t params(size_t type, float freq, float freq2, float gain, size_t slope, float quality)
    {
        urx::filter_params_t p;
        p.type      = type;
        p.freq      = freq;
        p.freq2     = freq2;
        p.gain      = gain;
        p.slope     = slope;
        p.quality   = quality;
        return p;
    }

    // Uniform noise in [-1, 1).
    inline std::vector<float> noise(size_t n, unsigned seed)
    {
        std::mt19937 rng(seed);
        return uniform_noise(rng, n);
    }

    // y = a0*x + a1*x[-1] + a2*x[-2] - d1*y[-1] - d2*y[-2] (textbook signs).
    struct Biquad
    {
        double a0, a1, a2, d1, d2;
    };

    // Direct form I cascade over a signal.
    inline std::vector<double> run(const std::vector<Biquad> &cascade, const std::vector<double> &in)
    {
        std::vector<double> sig = in;
        for (const Biquad &s : cascade)
        {
            double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
            for (double &v : sig)
            {
                double y    = s.a0 * v + s.a1 * x1 + s.a2 * x2 - s.d1 * y1 - s.d2 * y2;
                x2          = x1;
                x1          = v;
                y2          = y1;
                y1          = y;
                v           = y;
            }
        }
        return sig;
    }

    // Sum of h[n] * e^(-j*w*n), w = 2*pi*f/rate: the z-domain response of an
    // impulse response that has decayed within its length.
    template <class T>
    inline std::complex<double> dtft(const T *h, size_t n, double f, double rate)
    {
        std::complex<double> s(0.0, 0.0);
        double w = 2.0 * M_PI * f / rate;
        for (size_t i = 0; i < n; ++i)
            s += double(h[i]) * std::polar(1.0, -w * double(i));
        return s;
    }
}

#endif // URX_TESTS_CORE_FILTERS_REFERENCE_H_
