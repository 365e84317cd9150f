/*
 * Checks the window generators in three ways. Each window type is compared with a double-precision
 * formula over several lengths, short windows are compared with values worked out by hand, and
 * canary values show that refused calls leave the buffer alone. The name table is checked last;
 * the other tests index it by window code to label their failures.
 */
#include <gtest/gtest.h>

#include <functional>
#include <math.h>
#include <string.h>
#include <vector>

#include <core/util/windows.h>

namespace
{
    using namespace urx;

    // Textbook definitions over i = 0..n-1, in double precision.
    using formula_t = std::function<double(double i, double n)>;

    // Adds a0 - a1*cos(x) + a2*cos(2x) - ..., flipping the sign at each term, so the coefficients
    // are passed as positive numbers. For { 0.42, 0.5, 0.08 } at i = 0 the sum is 0.42 - 0.5 +
    // 0.08 = 0.
    double cos_sum(double i, double n, std::initializer_list<double> a)
    {
        double x = 2.0 * M_PI * i / (n - 1.0), s = 0.0, sign = 1.0;
        size_t k = 0;
        for (double c : a)
        {
            s += sign * c * cos(double(k++) * x);
            sign = -sign;
        }
        return s;
    }

    struct window_case
    {
        windows::window_t   type;
        formula_t           f;
    };

    // Holds 19 rows, as many as TOTAL. Nothing compares the two counts, so a new window goes
    // untested against a formula until it gets a row here.
    const window_case CASES[] =
    {
        { windows::HANN,             [](double i, double n) { return 0.5 - 0.5 * cos(2 * M_PI * i / (n - 1)); } },
        { windows::HAMMING,          [](double i, double n) { return 0.54 - 0.46 * cos(2 * M_PI * i / (n - 1)); } },
        { windows::BLACKMAN,         [](double i, double n) { return cos_sum(i, n, { 0.42, 0.5, 0.08 }); } },
        { windows::LANCZOS,          [](double i, double n)
            {
                // Maps i to -pi..pi. The middle of an odd length gives x = 0, where sin(x) / x
                // would be 0 / 0, so the limit 1 is returned.
                double x = M_PI * (2.0 * i / (n - 1) - 1.0);
                return (fabs(x) < 1e-12) ? 1.0 : sin(x) / x;
            } },
        { windows::GAUSSIAN,         [](double i, double n)
            {
                // The deviation is 0.4 of the half-width c. For n = 5 and i = 0, c = 2 and the
                // exponent is -0.5 * (2 / 0.8)^2 = -3.125, or about 0.044.
                double c = (n - 1) / 2;
                return exp(-0.5 * pow((i - c) / (0.4 * c), 2));
            } },
        { windows::POISSON,          [](double i, double n) { return exp(-fabs(i - (n - 1) / 2) / (n / 2)); } },
        // Centred at n/2 and with the quarter point at n/4, as this system
        // defines it.
        { windows::PARZEN,           [](double i, double n)
            {
                // Both branches give 0.25 at the quarter point, x = 0.5, so the curve has no step.
                // Centring at n/2 makes it lopsided: for n = 2 the values are 0 and 1.
                double h = n / 2, d = fabs(i - h), x = d / h, y = 1.0 - x;
                return (d > n / 4) ? 2 * y * y * y : 1 - 6 * x * x * y;
            } },
        { windows::TUKEY,            [](double i, double n)
            {
                // The rise includes i = m, while the fall starts after l - m. For n = 2 that gives
                // l = 1 and m = 0, so the values are 0 and 1 rather than a symmetric pair.
                double a = 0.5, l = n - 1, m = floor(l * a / 2);
                if (i <= m)
                    return 0.5 * (1 - cos(2 * M_PI * i / (a * l)));
                if (i > l - m)
                    return 0.5 * (1 - cos(2 * M_PI * (l - i) / (a * l)));
                return 1.0;
            } },
        { windows::WELCH,            [](double i, double n) { double c = (n - 1) / 2; return 1 - pow((i - c) / c, 2); } },
        { windows::NUTTALL,          [](double i, double n) { return cos_sum(i, n, { 0.355768, 0.487396, 0.144232, 0.012604 }); } },
        { windows::BLACKMAN_NUTTALL, [](double i, double n) { return cos_sum(i, n, { 0.3635819, 0.4891775, 0.1365995, 0.0106411 }); } },
        { windows::BLACKMAN_HARRIS,  [](double i, double n) { return cos_sum(i, n, { 0.35875, 0.48829, 0.14128, 0.01168 }); } },
        { windows::HANN_POISSON,     [](double i, double n)
            {
                double c = (n - 1) / 2;
                return (0.5 - 0.5 * cos(2 * M_PI * i / (n - 1))) * exp(-2.0 * fabs(c - i) / c);
            } },
        { windows::BARTLETT_HANN,    [](double i, double n)
            {
                double u = i / (n - 1);
                return 0.62 - 0.48 * fabs(u - 0.5) - 0.38 * cos(2 * M_PI * u);
            } },
        { windows::BARTLETT_FEJER,   [](double i, double n) { return 1 - fabs((i - (n - 1) / 2) / ((n - 1) / 2)); } },
        { windows::TRIANGULAR,       [](double i, double n) { return 1 - fabs((i - (n - 1) / 2) / (n / 2)); } },
        { windows::RECTANGULAR,      [](double, double) { return 1.0; } },
        // Normalised by its value at n/2.
        { windows::FLAT_TOP,         [](double i, double n)
            {
                auto s = [n](double x)
                {
                    // The divisor is taken at n/2, not at the middle sample (n - 1)/2, so the peak
                    // can exceed 1. For n = 5, s(2) = 4.636 and s(2.5) is about 2.062, giving
                    // about 2.25.
                    double k = 2 * M_PI / (n - 1);
                    return 1 - 1.93 * cos(x * k) + 1.29 * cos(2 * x * k) - 0.388 * cos(3 * x * k) + 0.028 * cos(4 * x * k);
                };
                return s(i) / s(n / 2);
            } },
        { windows::COSINE,           [](double i, double n) { return sin(M_PI * i / (n - 1)); } },
    };
}

TEST(WindowsTest, MatchTextbookFormulas)
{
    for (const window_case &c : CASES)
    {
        SCOPED_TRACE(windows::windows[c.type]);
        // Starts at 2 because most formulas divide by n - 1; length 1 is covered by the
        // hand-worked cases.
        for (size_t n : { 2, 5, 9, 64, 255, 1024 })
        {
            std::vector<float> w(n);
            windows::window(w.data(), n, c.type);
            for (size_t i = 0; i < n; ++i)
                ASSERT_NEAR(w[i], c.f(double(i), double(n)), 2e-6) << "n = " << n << ", i = " << i;
        }
    }
}

TEST(WindowsTest, ShortWindows)
{
    struct short_case { windows::window_t type; std::vector<float> values; };
    // Triangular divides by n/2 and Bartlett-Fejer by (n - 1)/2. At four points the first sample
    // is therefore 1 - 1.5/2 = 0.25 for one and 1 - 1.5/1.5 = 0 for the other.
    const short_case cases[] =
    {
        { windows::HANN,            { 0.0f, 0.5f, 1.0f, 0.5f, 0.0f } },
        { windows::RECTANGULAR,     { 1.0f, 1.0f, 1.0f } },
        { windows::TRIANGULAR,      { 0.25f, 0.75f, 0.75f, 0.25f } },
        { windows::BARTLETT_FEJER,  { 0.0f, 2.0f / 3.0f, 2.0f / 3.0f, 0.0f } },
        { windows::TRIANGULAR,      { 1.0f } },
        { windows::BARTLETT_FEJER,  { 0.0f } },
        // Tukey of 9 points: rise over 0..2, flat over 3..6, fall over 7..8.
        { windows::TUKEY,           { 0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f } },
    };

    for (const short_case &c : cases)
    {
        std::vector<float> w(c.values.size());
        windows::window(w.data(), w.size(), c.type);
        for (size_t i = 0; i < w.size(); ++i)
            EXPECT_NEAR(w[i], c.values[i], 1e-6) << windows::windows[c.type] << " [" << i << "]";
    }
}

TEST(WindowsTest, WritesNothingItShouldNot)
{
    const float canary = 42.0f;
    float w[4];

    // Length 0, for every window.
    for (int t = 0; t < windows::TOTAL; ++t)
    {
        w[0] = canary;
        windows::window(w, 0, windows::window_t(t));
        EXPECT_EQ(w[0], canary) << windows::windows[t];
    }

    // An unknown code.
    for (float &v : w)
        v = canary;
    windows::window(w, 4, windows::window_t(windows::TOTAL));
    for (float v : w)
        EXPECT_EQ(v, canary);

    // A Gaussian wider than the window.
    windows::gaussian_general(w, 4, 0.6f);
    // The canaries still date from before the unknown code was tried, so this check relies on that
    // call having left them in place.
    for (float v : w)
        EXPECT_EQ(v, canary);
}

TEST(WindowsTest, NameTable)
{
    EXPECT_STREQ(windows::windows[windows::HANN], "Hann");
    EXPECT_STREQ(windows::windows[windows::BLACKMAN_NUTTALL], "Blackman-Nuttall");
    EXPECT_STREQ(windows::windows[windows::FLAT_TOP], "Flat top");
    EXPECT_STREQ(windows::windows[windows::COSINE], "Cosine");
    EXPECT_EQ(windows::TOTAL, 19);
    // A null entry follows the last name, so the table can be walked without knowing TOTAL.
    EXPECT_EQ(windows::windows[19], nullptr);
    for (int t = 0; t < windows::TOTAL; ++t)
        EXPECT_NE(windows::windows[t], nullptr) << t;
}
