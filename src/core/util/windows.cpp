/*
 * Fills caller-owned float buffers with n-point window curves. window() picks a function by type,
 * and many of those are thin wrappers that pass fixed coefficients to a _general routine holding
 * the loop, which can also be called directly with other parameters. The cosine-sum windows take
 * their angle step from period_step(), while the others work from the distance to a centre index.
 * Nothing is kept between calls, and dst must have room for n floats.
 */
#include <core/util/windows.h>

#include <math.h>

namespace urx
{
    namespace windows
    {
        // The closing nullptr lets a reader walk the names without a count. The names stand in the
        // same order as the cases in window(), so a new window needs an entry in both.
        const char * const windows[] = {
            "Hann",
            "Hamming",
            "Blackman",
            "Lanczos",
            "Gaussian",
            "Poisson",
            "Parzen",
            "Tukey",
            "Welch",
            "Nuttall",
            "Blackman-Nuttall",
            "Blackman-Harris",
            "Hann-Poisson",
            "Bartlett-Hann",
            "Bartlett-Fejer",
            "Triangular",
            "Rectangular",
            "Flat top",
            "Cosine",
            nullptr
        };

        // 2*pi / (n - 1), formed in double and rounded once.
        static inline float period_step(size_t n)
        {
            // Dividing by n - 1 puts the first and last samples one full period apart, which makes
            // the window symmetric. With n = 5 the step is pi/2 and the angles run 0, pi/2, pi,
            // 3pi/2, 2pi.
            return float(2.0 * M_PI / double(n - 1));
        }

        // A type without a case leaves dst as it was.
        void window(float *dst, size_t n, window_t type)
        {
            switch (type)
            {
                case HANN: hann(dst, n); break;
                case HAMMING: hamming(dst, n); break;
                case BLACKMAN: blackman(dst, n); break;
                case LANCZOS: lanczos(dst, n); break;
                case GAUSSIAN: gaussian(dst, n); break;
                case POISSON: poisson(dst, n); break;
                case PARZEN: parzen(dst, n); break;
                case TUKEY: tukey(dst, n); break;
                case WELCH: welch(dst, n); break;
                case NUTTALL: nuttall(dst, n); break;
                case BLACKMAN_NUTTALL: blackman_nuttall(dst, n); break;
                case BLACKMAN_HARRIS: blackman_harris(dst, n); break;
                case HANN_POISSON: hann_poisson(dst, n); break;
                case BARTLETT_HANN: bartlett_hann(dst, n); break;
                case BARTLETT_FEJER: bartlett_fejer(dst, n); break;
                case TRIANGULAR: triangular(dst, n); break;
                case RECTANGULAR: rectangular(dst, n); break;
                case FLAT_TOP: flat_top(dst, n); break;
                case COSINE: cosine(dst, n); break;
                default: break;
            }
        }

        void rectangular(float *dst, size_t n)
        {
            for (size_t i = 0; i < n; ++i)
                dst[i] = 1.0f;
        }

        // The sign of dn picks the divisor that sets the slope: n + 1, n or n - 1. For n = 5 and
        // dn = -1, c is 2 and k is 0.5, giving 0, 0.5, 1, 0.5, 0. For n = 4 and dn = 0 the ends
        // stay above zero: 0.25, 0.75, 0.75, 0.25.
        void triangular_general(float *dst, size_t n, int dn)
        {
            // Must come before the l == 0 branch, which writes dst[0] and would otherwise do so in
            // an empty buffer.
            if (n == 0)
                return;

            size_t l = (dn > 0) ? n + 1 : (dn < 0) ? n - 1 :
                                                     n;
            // Reached just for n = 1 with a negative dn, where k would divide by zero.
            if (l == 0)
            {
                dst[0] = 0.0f;
                return;
            }

            float c = float(n - 1) * 0.5f;
            float k = 2.0f / float(l);
            for (size_t i = 0; i < n; ++i)
                dst[i] = 1.0f - fabsf((float(i) - c) * k);
        }

        void triangular(float *dst, size_t n)
        {
            triangular_general(dst, n, 0);
        }

        void bartlett_fejer(float *dst, size_t n)
        {
            triangular_general(dst, n, -1);
        }

        // The centre is n/2, not (n - 1)/2, so the curve is not symmetric over the buffer: n = 4
        // gives 0, 0.25, 1, 0.25. The cubic serves the outer part and the polynomial the inner
        // part; both equal 0.25 where they meet at d = q.
        void parzen(float *dst, size_t n)
        {
            float h = float(double(n) * 0.5);
            float q = float(n) * 0.25f;
            for (size_t i = 0; i < n; ++i)
            {
                float d = fabsf(float(i) - h);
                float x = d / h;
                float y = 1.0f - x;
                dst[i]  = (d > q) ? 2.0f * y * y * y : 1.0f - 6.0f * x * x * y;
            }
        }

        // A parabola over x from -1 to 1: n = 5 gives 0, 0.75, 1, 0.75, 0.
        void welch(float *dst, size_t n)
        {
            float c = float(n - 1) * 0.5f;
            for (size_t i = 0; i < n; ++i)
            {
                float x = (float(i) - c) / c;
                dst[i]  = 1.0f - x * x;
            }
        }

        // The ends come to a - b and the middle to a + b, so hann() spans 0 to 1 and hamming()
        // 0.08 to 1.
        void hamming_general(float *dst, size_t n, float a, float b)
        {
            float k = period_step(n);
            for (size_t i = 0; i < n; ++i)
                dst[i] = a - b * cosf(float(i) * k);
        }

        void hann(float *dst, size_t n)
        {
            hamming_general(dst, n, 0.5f, 0.5f);
        }

        void hamming(float *dst, size_t n)
        {
            hamming_general(dst, n, 0.54f, 0.46f);
        }

        void blackman_general(float *dst, size_t n, float alpha)
        {
            float  k  = period_step(n);
            // Together with the fixed 0.5 these weights give 0 at the ends and 1 in the middle for
            // any alpha, up to rounding. An alpha of 0.16 yields 0.42, 0.5 and 0.08.
            double a0 = 0.5 - 0.5 * alpha;
            double a2 = 0.5 * alpha;
            for (size_t i = 0; i < n; ++i)
            {
                float x = float(i);
                dst[i]  = float(a0 - 0.5 * cosf(x * k) + a2 * cosf(x * 2.0f * k));
            }
        }

        void blackman(float *dst, size_t n)
        {
            blackman_general(dst, n, 0.16f);
        }

        // Alternating signs make the four terms add up at the centre, so coefficients that sum to
        // 1 give a peak of 1. The ends are a0 - a1 + a2 - a3: 0 for nuttall(), about 0.00036 for
        // blackman_nuttall() and 0.00006 for blackman_harris().
        void nuttall_general(float *dst, size_t n, float a0, float a1, float a2, float a3)
        {
            float k = period_step(n);
            for (size_t i = 0; i < n; ++i)
            {
                float x = float(i);
                dst[i]  = a0 - a1 * cosf(x * k) + a2 * cosf(x * 2.0f * k) - a3 * cosf(x * 3.0f * k);
            }
        }

        void nuttall(float *dst, size_t n)
        {
            nuttall_general(dst, n, 0.355768f, 0.487396f, 0.144232f, 0.012604f);
        }

        void blackman_nuttall(float *dst, size_t n)
        {
            nuttall_general(dst, n, 0.3635819f, 0.4891775f, 0.1365995f, 0.0106411f);
        }

        void blackman_harris(float *dst, size_t n)
        {
            nuttall_general(dst, n, 0.35875f, 0.48829f, 0.14128f, 0.01168f);
        }

        void flat_top_general(float *dst, size_t n, float a0, float a1, float a2, float a3, float a4)
        {
            // Normalised by the value at n/2 rather than at the centre (n - 1)/2.
            double kd   = 2.0 * M_PI / double(n - 1);
            double xc   = double(n) * 0.5;
            // The default coefficients sum to 4.636, so the curve has to be scaled down. With an
            // even n, n/2 is a real index and that sample comes out as 1, up to rounding.
            float  norm = 1.0f / float(a0 - a1 * cos(xc * kd) + a2 * cos(xc * 2.0 * kd) - a3 * cos(xc * 3.0 * kd) + a4 * cos(xc * 4.0 * kd));

            float k = period_step(n);
            for (size_t i = 0; i < n; ++i)
            {
                float x = float(i);
                dst[i]  = (a0 - a1 * cosf(x * k) + a2 * cosf(x * 2.0f * k) - a3 * cosf(x * 3.0f * k) + a4 * cosf(x * 4.0f * k)) * norm;
            }
        }

        void flat_top(float *dst, size_t n)
        {
            flat_top_general(dst, n, 1.0f, 1.93f, 1.29f, 0.388f, 0.028f);
        }

        void cosine(float *dst, size_t n)
        {
            // Half a period rather than a whole one, so the sine rises from 0 to 1 and falls back
            // to 0 across the buffer.
            float k = float(M_PI / double(n - 1));
            for (size_t i = 0; i < n; ++i)
                dst[i] = sinf(float(i) * k);
        }

        // Tapers a share alpha of the length, half at each end, and holds 1 between. For n = 9 and
        // alpha = 0.5, m is 2 and the output is 0, 0.5, 1, 1, 1, 1, 1, 0.5, 0. An alpha from 0 to
        // 1 keeps the two tapers from overlapping.
        void tukey_general(float *dst, size_t n, float alpha)
        {
            // Both t and phi divide by alpha, so zero is handled first as a window without tapers.
            if (alpha == 0.0f)
            {
                rectangular(dst, n);
                return;
            }
            if (n == 0)
                return;

            float  last = float(n - 1);
            size_t m    = size_t(last * alpha * 0.5f);
            float  t    = float(2.0 * M_PI) / (last * alpha);
            // Shifts the falling taper so that its phase reaches pi, and the output 0, at the last
            // sample.
            float  phi  = float(M_PI - 2.0 * M_PI / alpha);
            float  pi   = float(M_PI);

            for (size_t i = 0; i < n; ++i)
            {
                float x = float(i);
                if (i <= m)
                    dst[i] = 0.5f + 0.5f * cosf(x * t - pi);
                else if (i > (n - 1) - m)
                    dst[i] = 0.5f + 0.5f * cosf(x * t + phi);
                else
                    dst[i] = 1.0f;
            }
        }

        void tukey(float *dst, size_t n)
        {
            tukey_general(dst, n, 0.5f);
        }

        // Here sigma is relative to half the window length, and a value above 0.5 returns with dst
        // unwritten. The ends lie at x = 1/sigma, so 0.4 gives exp(-3.125), about 0.044.
        void gaussian_general(float *dst, size_t n, float sigma)
        {
            if (sigma > 0.5f)
                return;

            float c = float(n - 1) * 0.5f;
            float w = c * sigma;
            for (size_t i = 0; i < n; ++i)
            {
                float x = (float(i) - c) / w;
                dst[i]  = expf(-0.5f * x * x);
            }
        }

        void gaussian(float *dst, size_t n)
        {
            gaussian_general(dst, n, 0.4f);
        }

        // The decay length tau is counted in samples. poisson() passes n/2, so n = 5 ends at
        // exp(-2/2.5), about 0.45.
        void poisson_general(float *dst, size_t n, float tau)
        {
            float c = float(n - 1) * 0.5f;
            for (size_t i = 0; i < n; ++i)
                dst[i] = expf(-fabsf(float(i) - c) / tau);
        }

        void poisson(float *dst, size_t n)
        {
            poisson_general(dst, n, float(n) * 0.5f);
        }

        void hann_poisson_general(float *dst, size_t n, float alpha)
        {
            float k = period_step(n);
            float c = float(double(n - 1) * 0.5);
            for (size_t i = 0; i < n; ++i)
            {
                float x = float(i);
                // The distance is divided by c, so the decay at the ends is exp(-alpha) for any
                // length. With n = 5 and alpha = 2, sample 1 is 0.5 * exp(-1), about 0.18.
                dst[i]  = (0.5f - 0.5f * cosf(x * k)) * expf(-alpha * fabsf(c - x) / c);
            }
        }

        void hann_poisson(float *dst, size_t n)
        {
            hann_poisson_general(dst, n, 2.0f);
        }

        // With x running from 0 to 1, the default weights give 0.62 - 0.24 - 0.38 = 0 at the ends
        // and 0.62 + 0.38 = 1 in the middle.
        void bartlett_hann_general(float *dst, size_t n, float a0, float a1, float a2)
        {
            float u = 1.0f / float(n - 1);
            for (size_t i = 0; i < n; ++i)
            {
                float x = float(i) * u;
                dst[i]  = a0 - a1 * fabsf(x - 0.5f) - a2 * cosf(x * 6.2831855f);
            }
        }

        void bartlett_hann(float *dst, size_t n)
        {
            bartlett_hann_general(dst, n, 0.62f, 0.48f, 0.38f);
        }

        void lanczos(float *dst, size_t n)
        {
            float k  = period_step(n);
            float pi = float(M_PI);
            for (size_t i = 0; i < n; ++i)
            {
                float x = float(i) * k - pi;
                // sinf(x) / x would be 0/0 at the centre, so its limit 1 is stored there.
                dst[i]  = (x == 0.0f) ? 1.0f : sinf(x) / x;
            }
        }
    }
}
