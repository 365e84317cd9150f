/*
 * Checks Filter from its parameters to its output: impulse responses against closed forms and the
 * chart, charts against analog transfer functions, and processed audio against copies or twin
 * filters. Passing null to init makes a stand-alone filter, and update then hands it the rate and
 * the parameters. The sections are not rebuilt at that moment but by the next process,
 * impulse_response or freq_chart call, so several tests depend on the order of these calls. Adding
 * 1 to a type selects the variant whose chart is read without frequency warping, which lets a test
 * compare it directly with a formula in s.
 */
#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <vector>

#include <core/filters/filter.h>
#include <dsp/dsp.h>

#include "reference.h"

namespace
{
    using namespace urx;
    using cplx = std::complex<double>;
    using reference::noise;
    using reference::params;

    // Half of this rate is 24 kHz, so the 20 kHz probes of the bilinear test stay below the 0.499
    // * RATE = 23952 Hz where those charts stop.
    constexpr size_t RATE = 48000;

    // Reads one point of the chart as a complex number, so that callers can compare phase as well
    // as level. The call also applies a pending update, which changes what inactive() reports
    // afterwards.
    cplx chart_at(Filter *f, float hz)
    {
        float re, im;
        f->freq_chart(&re, &im, &hz, 1);
        return cplx(re, im);
    }

    class FilterTest : public ::testing::Test
    {
        protected:
            void SetUp() override { dsp::init(); }

            // A stand-alone filter with the given parameters at RATE.
            void setup(Filter *f, const filter_params_t &p, size_t rate = RATE)
            {
                // ASSERT_TRUE returns from the function on failure, so setup has to be void and
                // cannot hand back a filter.
                ASSERT_TRUE(f->init(nullptr));
                f->update(rate, &p);
            }
    };
}

// Second-order Butterworth low-pass, 1 kHz at 48 kHz: the textbook
// bilinear design.
TEST_F(FilterTest, ButterworthLowPassMatchesClosedForm)
{
    Filter f;
    setup(&f, params(FILTER_BWC_LOWPASS, 1000.0f, 1000.0f, 1.0f, 2, 0.0f));

    // The tangent places the analog corner so that it lands on exactly 1 kHz after the transform.
    // Here k is about 0.0655 and a0 about 0.0039. The gain at zero frequency, 4 * a0 / (1 + d1 +
    // d2), comes to 1.
    double k    = tan(M_PI * 1000.0 / RATE);
    double n    = 1.0 / (1.0 + M_SQRT2 * k + k * k);
    double a0   = k * k * n;
    reference::Biquad bq = { a0, 2.0 * a0, a0, 2.0 * (k * k - 1.0) * n, (1.0 - M_SQRT2 * k + k * k) * n };

    std::vector<double> impulse(512, 0.0);
    impulse[0] = 1.0;
    std::vector<double> ref = reference::run({ bq }, impulse);

    std::vector<float> ir(512);
    ASSERT_TRUE(f.impulse_response(ir.data(), ir.size()));
    for (size_t i = 0; i < ir.size(); ++i)
        ASSERT_NEAR(ir[i], ref[i], 2e-7) << i;
}

// The bilinear transform maps the analog chart at the warped frequency
// onto the digital response: compare with the transform of the impulse
// response.
TEST_F(FilterTest, BilinearResponseMatchesWarpedAnalogChart)
{
    // Each row gives type, freq, freq2, gain, slope and quality. The second frequency differs only
    // for the shelf pairs and band-passes, which have two corners; the other rows repeat the
    // first. Gains below 1 exercise cuts, and slopes from 1 to 4 cover odd and even orders.
    const filter_params_t cases[] =
    {
        params(FILTER_RLC_LOWPASS,        1000.0f, 1000.0f, 1.0f,  2, 0.0f),
        params(FILTER_RLC_HIGHPASS,       2000.0f, 2000.0f, 2.0f,  3, 0.5f),
        params(FILTER_RLC_LOWSHELF,        500.0f,  500.0f, 4.0f,  2, 0.0f),
        params(FILTER_RLC_HIGHSHELF,      3000.0f, 3000.0f, 0.25f, 1, 1.0f),
        params(FILTER_RLC_BELL,           1000.0f, 1000.0f, 4.0f,  1, 1.0f),
        params(FILTER_RLC_RESONANCE,      1500.0f, 1500.0f, 2.0f,  2, 2.0f),
        params(FILTER_RLC_NOTCH,          2000.0f, 2000.0f, 1.0f,  4, 1.0f),
        params(FILTER_RLC_SHELF_PAIR_IN,   500.0f, 4000.0f, 3.0f,  1, 0.0f),
        params(FILTER_RLC_SHELF_PAIR_OUT,  500.0f, 4000.0f, 0.5f,  2, 0.0f),
        params(FILTER_RLC_BANDPASS,        500.0f, 5000.0f, 1.0f,  2, 0.0f),
        params(FILTER_BWC_LOWPASS,        1000.0f, 1000.0f, 1.0f,  4, 0.0f),
        params(FILTER_BWC_HIGHPASS,       1500.0f, 1500.0f, 1.0f,  3, 0.5f),
        params(FILTER_BWC_LOWSHELF,        800.0f,  800.0f, 4.0f,  2, 1.0f),
        params(FILTER_BWC_HIGHSHELF,      2000.0f, 2000.0f, 0.3f,  3, 0.0f),
        params(FILTER_BWC_BELL,           1000.0f, 1000.0f, 3.0f,  1, 0.0f),
        params(FILTER_BWC_BELL,           1000.0f, 1000.0f, 0.3f,  2, 0.5f),
        params(FILTER_BWC_SHELF_PAIR_IN,   400.0f, 3000.0f, 2.0f,  1, 0.5f),
        params(FILTER_BWC_SHELF_PAIR_OUT,  400.0f, 3000.0f, 2.0f,  2, 0.0f),
        params(FILTER_BWC_BANDPASS,        300.0f, 3000.0f, 1.0f,  2, 0.0f),
        params(FILTER_LRX_LOWPASS,        1000.0f, 1000.0f, 1.0f,  1, 0.0f),
        params(FILTER_LRX_HIGHPASS,       1000.0f, 1000.0f, 1.0f,  2, 0.0f),
        params(FILTER_LRX_LOWSHELF,        800.0f,  800.0f, 4.0f,  1, 0.0f),
        params(FILTER_LRX_HIGHSHELF,      2000.0f, 2000.0f, 0.5f,  1, 0.0f),
        params(FILTER_LRX_BELL,           1000.0f, 1000.0f, 0.5f,  1, 0.0f),
        params(FILTER_LRX_SHELF_PAIR_IN,   400.0f, 3000.0f, 2.0f,  1, 0.0f),
        params(FILTER_LRX_SHELF_PAIR_OUT,  400.0f, 3000.0f, 2.0f,  1, 0.0f),
        params(FILTER_LRX_BANDPASS,        300.0f, 3000.0f, 1.0f,  1, 0.0f),
    };
    // The highest probes are where warping matters most. For a 1 kHz filter, 20 kHz corresponds to
    // tan(75 deg) / tan(3.75 deg), about 57 times the corner rather than 20 times.
    const float freqs[] = { 30.0f, 100.0f, 300.0f, 1000.0f, 2500.0f, 6000.0f, 12000.0f, 20000.0f };

    // The sum in dtft is cut off at the buffer's end, so the response must have died away by then.
    // 32768 samples are about 0.68 s at this rate.
    std::vector<float> ir(1 << 15);
    for (const filter_params_t &p : cases)
    {
        SCOPED_TRACE(::testing::Message() << "type " << p.type << " slope " << p.slope);
        Filter f;
        setup(&f, p);
        ASSERT_TRUE(f.impulse_response(ir.data(), ir.size()));
        // This holds only after impulse_response has rebuilt the sections; straight after update
        // the filter still reports itself inactive.
        EXPECT_FALSE(f.inactive());

        for (float hz : freqs)
        {
            cplx chart  = chart_at(&f, hz);
            cplx z      = reference::dtft(ir.data(), ir.size(), hz, RATE);
            // The difference is taken between complex values, so a phase error fails too. The
            // tolerance is relative above a level of 1 and absolute below it: a chart value of 4
            // allows 0.004, while a deep stop band allows 0.001.
            EXPECT_NEAR(std::abs(z - chart), 0.0, 1e-3 * std::max(1.0, std::abs(chart))) << hz << " Hz";
        }
    }
}

// The matched transform keeps the analog magnitude at a tenth of the filter
// frequency.
TEST_F(FilterTest, MatchedResponseKeepsGainAtTenthOfFrequency)
{
    const filter_params_t cases[] =
    {
        params(FILTER_RLC_LOWPASS + FILTER_MATCHED,   2000.0f, 2000.0f, 1.0f, 2, 0.0f),
        params(FILTER_RLC_HIGHPASS + FILTER_MATCHED,  2000.0f, 2000.0f, 1.0f, 1, 0.0f),
        params(FILTER_RLC_BELL + FILTER_MATCHED,      3000.0f, 3000.0f, 4.0f, 1, 1.0f),
        params(FILTER_BWC_LOWPASS + FILTER_MATCHED,   4000.0f, 4000.0f, 1.0f, 4, 0.0f),
        params(FILTER_BWC_LOWSHELF + FILTER_MATCHED,  2000.0f, 2000.0f, 4.0f, 2, 0.0f),
        params(FILTER_LRX_LOWPASS + FILTER_MATCHED,   2000.0f, 2000.0f, 1.0f, 1, 0.0f),
    };

    std::vector<float> ir(1 << 14);
    for (const filter_params_t &p : cases)
    {
        SCOPED_TRACE(p.type);
        Filter f;
        setup(&f, p);
        ASSERT_TRUE(f.impulse_response(ir.data(), ir.size()));

        // For a 2 kHz filter this is 200 Hz. Only magnitudes are compared there, since the matched
        // transform is held to the analog level and not to its phase.
        float tenth = p.freq * 0.1f;
        double analog = std::abs(chart_at(&f, tenth));
        double digital = std::abs(reference::dtft(ir.data(), ir.size(), tenth, RATE));
        // The tolerance is purely relative, so it tightens where the filter attenuates. The
        // first-order high-pass passes about 0.0995 at this point, which leaves an allowed error
        // near 1e-5.
        EXPECT_NEAR(digital, analog, 1e-4 * analog);
    }
}

// The prototype sections, read through the matched chart, which evaluates
// them at s = j * f / freq without warping.
TEST_F(FilterTest, PrototypeSectionsMatchAnalogTransferFunctions)
{
    const double g = 2.0;
    // Pairs a parameter set with its expected transfer function, where s is normalised to freq: s
    // = j is the filter's own frequency.
    struct prototype_case
    {
        filter_params_t                 p;
        std::function<cplx(cplx)>       h;
    };
    // The rows show how parameters shape the sections. Raising quality from 0 to 1 lowers the
    // damping term from 2s to s, slope 3 adds a first-order factor, and the notch gives the same
    // result for slopes 1 and 7. The gain applies once to the whole cascade, so slope 4 has g and
    // not g squared. The band-pass with freq2 = 2 * freq has the denominator (1 + s)(2 + s) and
    // reaches g at s = j * sqrt(2).
    const prototype_case cases[] =
    {
        { params(FILTER_RLC_LOWPASS + 1, 1000.0f, 1000.0f, g, 2, 0.0f),   [=](cplx s) { return g / (1.0 + 2.0 * s + s * s); } },
        { params(FILTER_RLC_LOWPASS + 1, 1000.0f, 1000.0f, g, 2, 1.0f),   [=](cplx s) { return g / (1.0 + s + s * s); } },
        { params(FILTER_RLC_LOWPASS + 1, 1000.0f, 1000.0f, g, 3, 0.0f),   [=](cplx s) { return g / ((1.0 + s) * (1.0 + 2.0 * s + s * s)); } },
        { params(FILTER_RLC_LOWPASS + 1, 1000.0f, 1000.0f, g, 4, 0.0f),   [=](cplx s) { return g / std::pow(1.0 + 2.0 * s + s * s, 2); } },
        { params(FILTER_RLC_HIGHPASS + 1, 1000.0f, 1000.0f, g, 1, 0.0f),  [=](cplx s) { return g * s / (1.0 + s); } },
        { params(FILTER_RLC_NOTCH + 1, 1000.0f, 1000.0f, g, 1, 1.0f),     [=](cplx s) { return g * (1.0 + s * s) / (1.0 + s + s * s); } },
        { params(FILTER_RLC_NOTCH + 1, 1000.0f, 1000.0f, g, 7, 1.0f),     [=](cplx s) { return g * (1.0 + s * s) / (1.0 + s + s * s); } },
        { params(FILTER_RLC_BANDPASS + 1, 1000.0f, 2000.0f, g, 1, 0.0f),  [=](cplx s) { return 3.0 * g * s / (2.0 + 3.0 * s + s * s); } },
        { params(FILTER_BWC_LOWPASS + 1, 1000.0f, 1000.0f, g, 2, 0.0f),   [=](cplx s) { return g / (1.0 + M_SQRT2 * s + s * s); } },
        { params(FILTER_BWC_HIGHPASS + 1, 1000.0f, 1000.0f, g, 2, 0.0f),  [=](cplx s) { return g * s * s / (1.0 + M_SQRT2 * s + s * s); } },
        // Linkwitz-Riley: the Butterworth pair squared, the gain split
        // between the halves.
        { params(FILTER_LRX_LOWPASS + 1, 1000.0f, 1000.0f, g, 1, 0.0f),   [=](cplx s) { return g / std::pow(1.0 + M_SQRT2 * s + s * s, 2); } },
    };

    for (const prototype_case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "type " << c.p.type << " slope " << c.p.slope << " quality " << c.p.quality);
        Filter f;
        setup(&f, c.p);
        for (double x : { 0.05, 0.3, 0.9, 1.0, 1.7, 4.0, 15.0 })
        {
            cplx expect = c.h(cplx(0.0, x));
            cplx got    = chart_at(&f, float(1000.0 * x));
            // The limit is close to float precision because both sides evaluate the same rational
            // function, with no transform or truncated response between them.
            EXPECT_NEAR(std::abs(got - expect), 0.0, 2e-6 * std::max(1.0, std::abs(expect))) << "x = " << x;
        }
    }
}

// Butterworth magnitudes 1 / sqrt(1 + x^2n) for even orders, and the
// Linkwitz-Riley ones 1 / (1 + x^2n), up to the 32 sections a filter holds.
TEST_F(FilterTest, ButterworthAndLinkwitzRileyMagnitudes)
{
    // The order is n in x^2n. It is negative for high-pass rows, which mirrors the curve around x
    // = 1 and lets one formula serve both directions.
    struct magnitude_case { size_t type; size_t slope; double order; bool squared; };
    // A Linkwitz-Riley slope counts double: slope 2 squares a fourth-order Butterworth, hence
    // order 4, and slope 16 squares one of order 32 and fills all the sections.
    const magnitude_case cases[] =
    {
        { FILTER_BWC_LOWPASS + 1,  4,  4,  false },
        { FILTER_BWC_LOWPASS + 1,  8,  8,  false },
        { FILTER_BWC_HIGHPASS + 1, 6,  -6, false },
        { FILTER_LRX_LOWPASS + 1,  2,  4,  true },
        { FILTER_LRX_LOWPASS + 1,  16, 32, true },   // 32 sections
        { FILTER_LRX_HIGHPASS + 1, 3,  -6, true },
    };

    for (const magnitude_case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " slope " << c.slope);
        Filter f;
        setup(&f, params(c.type, 1000.0f, 1000.0f, 1.0f, c.slope, 0.0f));
        // Probes at 0.95 and 1.05 sit on the steep part of the high orders. With order 32, x =
        // 1.05 gives p of about 22.7 and a squared magnitude near 0.042.
        for (double x : { 0.2, 0.8, 0.95, 1.0, 1.05, 1.3, 3.0 })
        {
            // For the sixth-order high-pass at x = 0.8, p = 0.8^-12, about 14.55, and the expected
            // magnitude is 1 / sqrt(15.55), about 0.254. At x = 1 the result is 0.707 for
            // Butterworth and 0.5 for Linkwitz-Riley.
            double p        = pow(x, 2.0 * c.order);
            double expect   = (c.squared) ? 1.0 / (1.0 + p) : 1.0 / sqrt(1.0 + p);
            EXPECT_NEAR(std::abs(chart_at(&f, float(1000.0 * x))), expect, 1e-5) << "x = " << x;
        }
    }
}

// What each shape does to the level, well away from its transitions.
TEST_F(FilterTest, ShapesGiveTheirGainWhereTheyShould)
{
    // x is a multiple of p.freq, gain the expected magnitude there, and tol an absolute error,
    // which is why some rows scale it by g.
    struct shape_case { filter_params_t p; double x; double gain; double tol; };
    const double g = 4.0;
    // In the two-corner rows x counts from the lower corner, so 14.142 means 1414 Hz, the
    // geometric mean of 100 Hz and 20 kHz. Both corners are only a factor of 14 away there, so the
    // shelf pairs get a tolerance of 5 percent. The value 1e5 means 10 MHz, which can be charted
    // because these variants are not limited below Nyquist.
    const shape_case cases[] =
    {
        { params(FILTER_RLC_LOWSHELF + 1,  1000.0f, 1000.0f, g, 2, 0.0f),  0.001, g,   1e-3 },
        { params(FILTER_RLC_LOWSHELF + 1,  1000.0f, 1000.0f, g, 2, 0.0f),  1000,  1.0, 1e-3 },
        { params(FILTER_RLC_HIGHSHELF + 1, 1000.0f, 1000.0f, g, 2, 1.0f),  0.001, 1.0, 1e-3 },
        { params(FILTER_RLC_HIGHSHELF + 1, 1000.0f, 1000.0f, g, 2, 1.0f),  1000,  g,   1e-3 },
        { params(FILTER_RLC_BELL + 1,      1000.0f, 1000.0f, g, 2, 1.0f),  1.0,   g,   1e-6 },
        { params(FILTER_RLC_BELL + 1,      1000.0f, 1000.0f, g, 2, 1.0f),  0.001, 1.0, 1e-3 },
        { params(FILTER_RLC_RESONANCE + 1, 1000.0f, 1000.0f, g, 1, 2.0f),  1.0,   g,   1e-6 },
        { params(FILTER_RLC_RESONANCE + 1, 1000.0f, 1000.0f, g, 1, 2.0f),  1000,  1.0, 1e-3 },
        { params(FILTER_BWC_LOWSHELF + 1,  1000.0f, 1000.0f, g, 3, 0.0f),  0.001, g,   1e-3 },
        { params(FILTER_BWC_LOWSHELF + 1,  1000.0f, 1000.0f, g, 3, 0.0f),  1000,  1.0, 1e-3 },
        { params(FILTER_BWC_HIGHSHELF + 1, 1000.0f, 1000.0f, g, 3, 0.0f),  0.001, 1.0, 1e-3 },
        { params(FILTER_BWC_HIGHSHELF + 1, 1000.0f, 1000.0f, g, 3, 0.0f),  1000,  g,   1e-3 },
        { params(FILTER_BWC_BELL + 1,      1000.0f, 1000.0f, g, 2, 0.0f),  0.001, 1.0, 1e-3 },
        { params(FILTER_BWC_BELL + 1,      1000.0f, 1000.0f, g, 2, 0.0f),  1000,  1.0, 1e-3 },
        { params(FILTER_BWC_BELL + 1,      1000.0f, 1000.0f, 1 / g, 2, 0.0f), 1000, 1.0, 1e-3 },
        // Shelf pairs from 100 Hz to 20 kHz: inside at x = sqrt(200).
        { params(FILTER_RLC_SHELF_PAIR_IN + 1,  100.0f, 20000.0f, g, 3, 0.0f), 14.142, g,   0.05 * g },
        { params(FILTER_RLC_SHELF_PAIR_IN + 1,  100.0f, 20000.0f, g, 3, 0.0f), 0.001,  1.0, 1e-3 },
        { params(FILTER_RLC_SHELF_PAIR_IN + 1,  100.0f, 20000.0f, g, 3, 0.0f), 1e5,    1.0, 1e-3 },
        { params(FILTER_RLC_SHELF_PAIR_OUT + 1, 100.0f, 20000.0f, g, 3, 0.0f), 14.142, 1.0, 0.05 },
        { params(FILTER_RLC_SHELF_PAIR_OUT + 1, 100.0f, 20000.0f, g, 3, 0.0f), 0.001,  g,   1e-3 * g },
        { params(FILTER_RLC_SHELF_PAIR_OUT + 1, 100.0f, 20000.0f, g, 3, 0.0f), 1e5,    g,   1e-3 * g },
        { params(FILTER_BWC_SHELF_PAIR_IN + 1,  100.0f, 20000.0f, g, 3, 0.0f), 14.142, g,   0.05 * g },
        { params(FILTER_BWC_SHELF_PAIR_IN + 1,  100.0f, 20000.0f, g, 3, 0.0f), 0.001,  1.0, 1e-3 },
        { params(FILTER_BWC_SHELF_PAIR_IN + 1,  100.0f, 20000.0f, g, 3, 0.0f), 1e5,    1.0, 1e-3 },
        { params(FILTER_BWC_SHELF_PAIR_OUT + 1, 100.0f, 20000.0f, g, 3, 0.0f), 14.142, 1.0, 0.05 },
        { params(FILTER_BWC_SHELF_PAIR_OUT + 1, 100.0f, 20000.0f, g, 3, 0.0f), 0.001,  g,   1e-3 * g },
        { params(FILTER_BWC_SHELF_PAIR_OUT + 1, 100.0f, 20000.0f, g, 3, 0.0f), 1e5,    g,   1e-3 * g },
        // Band-passes from 100 Hz to 20 kHz: unity inside, nothing far out.
        { params(FILTER_BWC_BANDPASS + 1,       100.0f, 20000.0f, 1.0f, 2, 0.0f), 14.142, 1.0, 1e-3 },
        { params(FILTER_BWC_BANDPASS + 1,       100.0f, 20000.0f, 1.0f, 2, 0.0f), 0.01,   0.0, 1e-3 },
        { params(FILTER_BWC_BANDPASS + 1,       100.0f, 20000.0f, 1.0f, 2, 0.0f), 1e4,    0.0, 1e-3 },
    };

    for (const shape_case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "type " << c.p.type << " x = " << c.x);
        Filter f;
        setup(&f, c.p);
        EXPECT_NEAR(std::abs(chart_at(&f, float(c.p.freq * c.x))), c.gain, c.tol);
    }
}

// A flat shelf (gain 1) has numerators equal to its denominators.
TEST_F(FilterTest, UnityShelfIsFlat)
{
    // The equality must hold section by section for any slope and quality. Subtracting 1 before
    // taking the magnitude also catches a phase shift, which an all-pass response would otherwise
    // hide.
    for (size_t slope = 1; slope <= 5; ++slope)
        for (float q : { 0.0f, 0.7f, 2.0f })
        {
            Filter f;
            setup(&f, params(FILTER_BWC_LOWSHELF + 1, 1000.0f, 1000.0f, 1.0f, slope, q));
            for (double x : { 0.1, 1.0, 10.0 })
                EXPECT_NEAR(std::abs(chart_at(&f, float(1000.0 * x)) - 1.0), 0.0, 1e-6) << slope << " " << q;
        }
}

// A Linkwitz-Riley low shelf of slope 16 asks for 64 sections: the 32nd
// section keeps being overwritten, so only one of the two halves remains
// whole and the shelf reaches the square root of its gain.
TEST_F(FilterTest, SectionsBeyondCapacityOverwriteTheLast)
{
    // Each half of the Linkwitz-Riley shelf carries the square root of the gain, so the surviving
    // half should equal a Butterworth shelf of gain sqrt(4) = 2. That shelf uses slope 32, the
    // largest that update accepts.
    Filter lrx, bwc;
    setup(&lrx, params(FILTER_LRX_LOWSHELF + 1, 1000.0f, 1000.0f, 4.0f, 16, 0.0f));
    setup(&bwc, params(FILTER_BWC_LOWSHELF + 1, 1000.0f, 1000.0f, 2.0f, 32, 0.0f));

    for (double x : { 0.001, 0.5, 1.0, 2.0, 1000.0 })
    {
        cplx a = chart_at(&lrx, float(1000.0 * x));
        cplx b = chart_at(&bwc, float(1000.0 * x));
        EXPECT_NEAR(std::abs(a - b), 0.0, 1e-6) << x;
    }
    // 1 Hz is x = 0.001, well down on the shelf: the level there is 2, where the complete cascade
    // would give 4.
    EXPECT_NEAR(std::abs(chart_at(&lrx, 1.0f)), 2.0, 1e-3);

    // The audio path stays finite.
    std::vector<float> in = noise(1024, 4), out(1024);
    lrx.process(out.data(), in.data(), in.size());
    for (float v : out)
        ASSERT_TRUE(std::isfinite(v));
}

TEST_F(FilterTest, UpdateClampsParameters)
{
    // Holds the parameters and rate given to update, followed by the slope and the two frequencies
    // that get_params must report.
    struct clamp_case { filter_params_t in; size_t rate; size_t slope; float freq; float freq2; };
    // Slopes are held to 1 through 32 and frequencies to at least 10 Hz. The upper limit is the
    // lower of 24 kHz and 0.49 of the rate: at 96 kHz, 30000 becomes 24000, while at 44.1 kHz the
    // limit is 21609, so 22000 is reduced and 21000 stays.
    const clamp_case cases[] =
    {
        { params(FILTER_RLC_LOWPASS, 1000.0f, 1000.0f, 1.0f, 0,  0.0f), 48000, 1,  1000.0f, 1000.0f },
        { params(FILTER_RLC_LOWPASS, 1000.0f, 1000.0f, 1.0f, 40, 0.0f), 48000, 32, 1000.0f, 1000.0f },
        { params(FILTER_RLC_LOWPASS, 5.0f,    30000.0f, 1.0f, 2, 0.0f), 96000, 2,  10.0f,   24000.0f },
        { params(FILTER_RLC_LOWPASS, 23000.0f, 22000.0f, 1.0f, 2, 0.0f), 44100, 2, 0.49f * 44100.0f, 0.49f * 44100.0f },
        { params(FILTER_RLC_LOWPASS, 23000.0f, 21000.0f, 1.0f, 2, 0.0f), 44100, 2, 0.49f * 44100.0f, 21000.0f },
        // Without a sample rate the frequencies wait for one.
        { params(FILTER_RLC_LOWPASS, 23000.0f, 21000.0f, 1.0f, 2, 0.0f), 0,     2, 23000.0f, 21000.0f },
    };

    for (const clamp_case &c : cases)
    {
        Filter f;
        ASSERT_TRUE(f.init(nullptr));
        f.update(c.rate, &c.in);
        filter_params_t out;
        f.get_params(&out);
        EXPECT_EQ(out.slope, c.slope);
        // Exact comparison works because the expected limit is written as the same float product,
        // 0.49f * 44100.0f, and not as a rounded decimal.
        EXPECT_EQ(out.freq, c.freq);
        EXPECT_EQ(out.freq2, c.freq2);
        EXPECT_TRUE(f.inactive());     // until the rebuild
    }
}

TEST_F(FilterTest, PassThroughTypesCopyAndChartUnity)
{
    std::vector<float> in = noise(300, 9), out(300);
    const float freqs[] = { 20.0f, 1000.0f, 23000.0f };

    // The off type, the first value past the last type and a far larger one must all behave alike,
    // ignoring the gain of 2. The casts give the list a single element type, which the range-based
    // for needs.
    for (size_t type : { size_t(FILTER_OFF), FILTER_TYPE_LAST + 1, size_t(1000) })
    {
        Filter f;
        setup(&f, params(type, 1000.0f, 1000.0f, 2.0f, 2, 0.0f));
        f.process(out.data(), in.data(), in.size());
        EXPECT_EQ(out, in);
        // Unlike for a working type, process does not make the filter active here, because there
        // are no sections to run.
        EXPECT_TRUE(f.inactive());

        float re[3], im[3];
        f.freq_chart(re, im, freqs, 3);
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(re[i], 1.0f);
            EXPECT_EQ(im[i], 0.0f);
        }
    }

    // Without a sample rate no section can be designed.
    Filter f;
    // A rate of 0 leaves a valid low-pass type as a plain copy instead of dividing by zero.
    setup(&f, params(FILTER_BWC_LOWPASS, 1000.0f, 1000.0f, 1.0f, 2, 0.0f), 0);
    f.process(out.data(), in.data(), in.size());
    EXPECT_EQ(out, in);
}

// Parameter sweeps do not clear the state; a new type or slope does.
TEST_F(FilterTest, StateSurvivesFrequencyChangesButNotTypeChanges)
{
    const filter_params_t p = params(FILTER_BWC_LOWPASS, 1000.0f, 1000.0f, 1.0f, 4, 0.0f);
    std::vector<float> in = noise(512, 6);

    // The twin runs undisturbed and is the model for swept. The fresh filter sees only the second
    // half of the input and is the model for retyped, whose memory must be gone.
    Filter twin, swept, retyped, fresh;
    setup(&twin, p);
    setup(&swept, p);
    setup(&retyped, p);
    setup(&fresh, p);

    std::vector<float> a(512), b(512), c(512), d(256);
    twin.process(a.data(), in.data(), 256);
    swept.process(b.data(), in.data(), 256);
    retyped.process(c.data(), in.data(), 256);

    // Away and back: the coefficients end up the same either way.
    filter_params_t moved = p;
    moved.freq = 3000.0f;
    swept.update(RATE, &moved);
    // No process call comes between the two updates, so the 3 kHz setting never reaches the audio
    // and the coefficients return to those of the twin.
    swept.update(RATE, &p);

    filter_params_t other = p;
    other.slope = 3;
    retyped.update(RATE, &other);
    // Going back to slope 4 before anything is processed does not cancel the clearing that slope 3
    // called for.
    retyped.update(RATE, &p);

    twin.process(&a[256], &in[256], 256);
    swept.process(&b[256], &in[256], 256);
    retyped.process(&c[256], &in[256], 256);
    fresh.process(d.data(), &in[256], 256);

    // Equality is exact over all 512 samples, so even a small loss of state at the join would
    // show.
    EXPECT_EQ(a, b);
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ(c[256 + i], d[i]) << i;

}

// The chart of a stand-alone filter follows an update that no process has
// applied yet.
TEST_F(FilterTest, ChartFollowsPendingUpdate)
{
    Filter f;
    setup(&f, params(FILTER_BWC_LOWPASS, 1000.0f, 1000.0f, 1.0f, 4, 0.0f));
    // A Butterworth filter is at 1 / sqrt(2) at its corner whatever its slope, and the bilinear
    // transform keeps the corner in place. This first chart also applies the first setting, so the
    // next update starts from a built filter.
    EXPECT_NEAR(std::abs(chart_at(&f, 1000.0f)), 1.0 / M_SQRT2, 1e-5);

    filter_params_t moved = params(FILTER_BWC_LOWPASS, 3000.0f, 3000.0f, 1.0f, 4, 0.0f);
    f.update(RATE, &moved);
    // A chart still showing the 1 kHz filter would read about 0.012 here, far outside the
    // tolerance.
    EXPECT_NEAR(std::abs(chart_at(&f, 3000.0f)), 1.0 / M_SQRT2, 1e-5);
    // The chart alone has rebuilt the sections; no audio has been processed.
    EXPECT_FALSE(f.inactive());
}

TEST_F(FilterTest, SharedBankFilterHasNoImpulseResponseOfItsOwn)
{
    // The bank is declared before the filter and is therefore destroyed after it, so the filter
    // never outlives the bank it was given.
    FilterBank bank;
    ASSERT_TRUE(bank.init(32));
    Filter f;
    ASSERT_TRUE(f.init(&bank));
    filter_params_t p = params(FILTER_BWC_LOWPASS, 1000.0f, 1000.0f, 1.0f, 2, 0.0f);
    f.update(RATE, &p);

    // The fill value of 7 reveals any write: a refused request must return false and leave the
    // caller's buffer as it was.
    std::vector<float> out(16, 7.0f);
    EXPECT_FALSE(f.impulse_response(out.data(), out.size()));
    EXPECT_EQ(out, std::vector<float>(16, 7.0f));
}

// Bilinear charts stop at 0.499 of the sample rate, where the warping
// would run off to infinity.
TEST_F(FilterTest, BilinearChartIsLimitedBelowNyquist)
{
    Filter f;
    setup(&f, params(FILTER_BWC_HIGHSHELF, 1000.0f, 1000.0f, 2.0f, 2, 0.0f));
    cplx limit = chart_at(&f, 0.499f * RATE);
    // These are 23976, 24000 and 30000 Hz, all above the limit of 23952 Hz. They are evaluated at
    // the limit itself, so the results are identical and not merely close.
    for (float hz : { 0.4995f * RATE, 0.5f * RATE, 30000.0f })
    {
        cplx c = chart_at(&f, hz);
        EXPECT_EQ(c, limit);
    }
    // A point below the limit, 21600 Hz, must differ; otherwise a chart that returned one constant
    // would pass.
    EXPECT_NE(chart_at(&f, 0.45f * RATE), limit);
}
