/*
 * Checks the Hermite fits by putting their coefficients back into the polynomial and comparing
 * values and slopes at the interval ends. Fixed cases pin exact coefficients, and 500
 * pseudo-random intervals cover the general case. The poly and slope helpers work in double, so
 * that the error measured is mainly that of the float coefficients.
 */
#include <core/interpolation.h>

#include <gtest/gtest.h>

#include <math.h>
#include <random>

using namespace urx;

namespace
{
    // Horner's scheme with the highest power first: for n = 3 it gives (p[0] * x + p[1]) * x +
    // p[2].
    double poly(const float *p, size_t n, double x)
    {
        double y = 0.0;
        for (size_t i = 0; i < n; ++i)
            y = y * x + p[i];
        return y;
    }

    // The derivative by the same scheme: for n = 3 it gives 2 * p[0] * x + p[1]. The constant term
    // is left out, and writing the test as i + 1 < n avoids unsigned wraparound when n is 0.
    double slope(const float *p, size_t n, double x)
    {
        double y = 0.0;
        for (size_t i = 0; i + 1 < n; ++i)
            y = y * x + p[i] * double(n - 1 - i);
        return y;
    }
}

TEST(Interpolation, HermiteQuadraticKnownCoefficients)
{
    float p[3];
    // The slope falls from 0 to -1 over a width of 2, so p[0] = -1 / (2 * 2) = -0.25.
    interpolation::hermite_quadratic(p, -1.0f, 0.0f, 0.0f, 1.0f, -1.0f);
    EXPECT_FLOAT_EQ(-0.25f, p[0]);
    EXPECT_FLOAT_EQ(-0.5f, p[1]);
    EXPECT_FLOAT_EQ(-0.25f, p[2]);

    // Equal slopes give the straight line.
    interpolation::hermite_quadratic(p, 2.0f, 3.0f, 0.75f, 5.0f, 0.75f);
    EXPECT_EQ(0.0f, p[0]);
    EXPECT_EQ(0.75f, p[1]);
    EXPECT_FLOAT_EQ(3.0f - 0.75f * 2.0f, p[2]);
}

TEST(Interpolation, HermiteFitsMeetTheirEndConditions)
{
    std::mt19937 rng(7);
    // The width never gets near zero, which keeps x0 and x1 distinct; a fit over an empty interval
    // has no solution.
    std::uniform_real_distribution<float> pos(-25.0f, 5.0f), val(-10.0f, 10.0f), k(-3.0f, 3.0f), width(0.05f, 8.0f);

    for (int i = 0; i < 500; ++i)
    {
        const float x0 = pos(rng), x1 = x0 + width(rng);
        const float y0 = val(rng), y1 = val(rng), k0 = k(rng), k1 = k(rng);
        // The coefficients cancel near the ends; scale the tolerance by the
        // size of the terms.
        const double span   = fabs(x0) + fabs(x1) + 1.0;

        float q[3];
        interpolation::hermite_quadratic(q, x0, y0, k0, x1, k1);
        const double tq = 2e-6 * (fabs(q[0]) * span * span + fabs(q[1]) * span + fabs(q[2]) + 1.0);
        EXPECT_NEAR(y0, poly(q, 3, x0), tq);
        EXPECT_NEAR(k0, slope(q, 3, x0), tq);
        // Three coefficients can meet only three conditions, so the quadratic has no y1 to check.
        EXPECT_NEAR(k1, slope(q, 3, x1), tq);

        float c[4];
        interpolation::hermite_cubic(c, x0, y0, k0, x1, y1, k1);
        const double tc = 2e-6 * (fabs(c[0]) * span * span * span + fabs(c[1]) * span * span +
                                  fabs(c[2]) * span + fabs(c[3]) + 1.0);
        EXPECT_NEAR(y0, poly(c, 4, x0), tc);
        EXPECT_NEAR(y1, poly(c, 4, x1), tc);
        EXPECT_NEAR(k0, slope(c, 4, x0), tc);
        EXPECT_NEAR(k1, slope(c, 4, x1), tc);
    }
}

TEST(Interpolation, HermiteCubicOnTheUnitInterval)
{
    // Smoothstep: y = -2x^3 + 3x^2 through (0, 0) and (1, 1), flat at both ends.
    float c[4];
    interpolation::hermite_cubic(c, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(-2.0f, c[0]);
    EXPECT_FLOAT_EQ(3.0f, c[1]);
    // A relative comparison is useless around zero, hence the absolute tolerance.
    EXPECT_NEAR(0.0f, c[2], 1e-7);
    EXPECT_NEAR(0.0f, c[3], 1e-7);
}
