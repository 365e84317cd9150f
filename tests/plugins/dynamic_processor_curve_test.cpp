/*
 * Checks the level curve of DynamicProcessor: its hard-knee model, the curve with soft knees and
 * the gain that leads from input to output. Some tests choose dots in dB, convert them to linear
 * levels for the processor, and compare the results, back in dB, with a separate double-precision
 * calculation. Others set up two processors in different ways, or read one both in blocks and
 * value by value, and expect exactly equal results. Changed settings are followed by
 * update_settings() before the curve is read. The fixture calls dsp::init() once before the first
 * test.
 */
#include <plugins/dynamic_processor.h>

#include <dsp/dsp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <math.h>
#include <random>
#include <vector>

using namespace urx;

namespace
{
    // The same limit as the linear gain 251.18861 used further down, since 10^(48/20) is about
    // 251.19.
    constexpr double GAIN_MAX_DB = 48.0;

    double to_db(double x)  { return 20.0 * log10(x); }
    float from_db(double x) { return float(pow(10.0, x / 20.0)); }

    // knee_db is zero or negative and gives half the width: a dot at -20 with a knee of -5 bends
    // the curve from -25 to -15 dB.
    struct ref_dot_t { double in_db; double out_db; double knee_db; };

    // The hard-knee geometry in double precision: straight dB lines through
    // the sorted dots, in_ratio below the first, 1/out_ratio above the last,
    // the gain held at +48 dB at most.
    double model_db(std::vector<ref_dot_t> d, double in_ratio, double out_ratio, double x)
    {
        // d is a copy, so the caller's dots keep their order.
        std::sort(d.begin(), d.end(), [](const ref_dot_t &a, const ref_dot_t &b) { return a.in_db < b.in_db; });
        double y;
        if (d.empty())
            y = x;
        else if (x <= d[0].in_db)
            y = d[0].out_db + (x - d[0].in_db) * in_ratio;
        else
        {
            // Finds the last dot below x. With in_ratio 1, out_ratio 4 and a single dot at -20 in
            // and out, x = 0 gives -20 + 20 / 4 = -15 dB.
            size_t k = 0;
            while ((k + 1 < d.size()) && (x > d[k + 1].in_db))
                ++k;
            if (k + 1 < d.size())
                y = d[k].out_db + (x - d[k].in_db) * (d[k + 1].out_db - d[k].out_db) / (d[k + 1].in_db - d[k].in_db);
            else
                y = d[k].out_db + (x - d[k].in_db) / out_ratio;
        }
        // The limit applies to the gain, not to the output: x = -90 with y = -30 asks for 60 dB,
        // gets 48 and ends at -42 dB.
        return x + std::min(y - x, GAIN_MAX_DB);
    }

    // Slots without a dot are disabled explicitly, so nothing stays behind from an earlier setup
    // of the same processor. The dots go in unsorted, as the caller lists them.
    void configure(DynamicProcessor &p, const std::vector<ref_dot_t> &d, float in_ratio, float out_ratio)
    {
        for (size_t i = 0; i < 4; ++i)
        {
            if (i < d.size())
                ASSERT_TRUE(p.set_dot(i, from_db(d[i].in_db), from_db(d[i].out_db), from_db(d[i].knee_db)));
            else
                ASSERT_TRUE(p.set_dot(i, nullptr));
        }
        p.set_in_ratio(in_ratio);
        p.set_out_ratio(out_ratio);
        p.update_settings();
    }

    // Random dots at least 10 dB apart with knees of at most 5 dB, so that no
    // two knees overlap.
    std::vector<ref_dot_t> random_dots(std::mt19937 &rng, size_t n, double min_knee = 0.1)
    {
        // Knees are drawn from -5 to -min_knee dB, so min_knee sets the smallest half width.
        std::uniform_real_distribution<double> pos(-66.0, 18.0), out(-60.0, 12.0), knee(-5.0, -min_knee);
        std::vector<ref_dot_t> d;
        // Draws again until the new dot keeps its distance. Each dot rules out at most 20 of the
        // 84 dB, so for the up to four dots used here there is always room left.
        while (d.size() < n)
        {
            const double t = pos(rng);
            bool ok = true;
            for (const ref_dot_t &o : d)
                ok = ok && (fabs(o.in_db - t) >= 10.0);
            if (ok)
                d.push_back({ t, out(rng), knee(rng) });
        }
        return d;
    }

    // knee_db is negative, so adding it gives the lower edge and subtracting it the upper one. The
    // margin widens the range at both ends to keep rounding at an edge from counting as outside.
    bool in_some_knee(const std::vector<ref_dot_t> &d, double x, double margin)
    {
        for (const ref_dot_t &o : d)
            if ((x > o.in_db + o.knee_db - margin) && (x < o.in_db - o.knee_db + margin))
                return true;
        return false;
    }

    class DynamicCurveTest: public ::testing::Test
    {
        protected:
            // Runs once for the whole suite, before its first test.
            static void SetUpTestSuite() { dsp::init(); }
    };
}

TEST_F(DynamicCurveTest, ModelAndCurveFollowTheDotGeometry)
{
    // The fixed seed gives the same dots on each run, so a reported trial number can be
    // reproduced.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> ratio(0.25f, 8.0f);
    for (int trial = 0; trial < 200; ++trial)
    {
        // The trial number sets the number of dots, from none to all four slots.
        const std::vector<ref_dot_t> d = random_dots(rng, size_t(trial % 5));
        const float in_ratio = ratio(rng), out_ratio = ratio(rng);
        DynamicProcessor p;
        configure(p, d, in_ratio, out_ratio);

        // Dots lie between -66 and 18 dB, so the sweep also covers the lines below the first dot
        // and above the last.
        for (double x = -90.0; x <= 30.0; x += 0.37)
        {
            const float lin = from_db(x);
            // from_db() rounds to float, so the reference is computed for the level that is really
            // passed in, not for x.
            const double ref = model_db(d, in_ratio, out_ratio, to_db(lin));
            if (ref - x < -600.0)
                continue;       // the gain would be a denormal float
            ASSERT_NEAR(ref, to_db(p.model(lin)), 2e-3) << "trial " << trial << " x " << x;
            // The reference has hard corners only. Inside a knee the curve leaves it on purpose,
            // so there only model() can be compared.
            if (!in_some_knee(d, x, 0.01))
            {
                ASSERT_NEAR(ref, to_db(p.curve(lin)), 2e-3) << "trial " << trial << " x " << x;
                ASSERT_NEAR(ref - to_db(lin), to_db(p.reduction(lin)), 2e-3) << "trial " << trial << " x " << x;
            }
        }
    }
}

TEST_F(DynamicCurveTest, KneesAreSmoothAtTheirEdges)
{
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> ratio(0.5f, 6.0f);
    int corners = 0;
    for (int trial = 0; trial < 100; ++trial)
    {
        // The knee polynomial is stored for absolute log levels, so narrow
        // knees cancel large terms; knees of 3 dB and more keep the rounding
        // well under the slope changes looked for.
        const std::vector<ref_dot_t> d = random_dots(rng, size_t(1 + trial % 4), 1.5);
        const float in_ratio = ratio(rng), out_ratio = ratio(rng);
        DynamicProcessor p;
        configure(p, d, in_ratio, out_ratio);
        // f is the measured curve and m the hard-knee reference, both from dB to dB.
        auto f = [&p](double x) { return to_db(p.curve(from_db(x))); };
        auto m = [&](double x) { return model_db(d, in_ratio, out_ratio, x); };

        for (const ref_dot_t &o : d)
        {
            // Skip knees where the gain limit bends the curve.
            bool limited = false;
            // The scan reaches 2 dB past each edge, which covers the differences below: they use
            // points up to 1 dB away. Coming within 1 dB of the limit is enough to skip the knee.
            for (double x = o.in_db + o.knee_db - 2.0; x <= o.in_db - o.knee_db + 2.0; x += 0.1)
                limited = limited || (m(x) - x > GAIN_MAX_DB - 1.0);
            if (limited)
                continue;

            // One-sided second-order differences are exact on lines and on
            // the knee's parabola, so only rounding is left on either side.
            const double h = 0.5;
            for (double edge : { o.in_db + o.knee_db, o.in_db - o.knee_db })
            {
                // Slope at the edge from three points on one side. On a line of slope 0.25 through
                // 0 the values are 0, -0.125 and -0.25, giving (0 + 0.5 - 0.25) / 1 = 0.25. The
                // knee is at least 3 dB wide, so the inner points stay on its parabola.
                const double left  = (3.0 * f(edge) - 4.0 * f(edge - h) + f(edge - 2.0 * h)) / (2.0 * h);
                const double right = (-3.0 * f(edge) + 4.0 * f(edge + h) - f(edge + 2.0 * h)) / (2.0 * h);
                EXPECT_NEAR(left, right, 0.015) << "trial " << trial << " edge " << edge;
                // No step in the value either, beyond what the slope gives.
                const double d = 1e-4;
                // The two points are 2e-4 dB apart, so a slope of 4 allows 0.001 dB for the rise,
                // on top of 0.002 dB for float rounding.
                EXPECT_NEAR(f(edge - d), f(edge + d), 2.0 * d * (fabs(left) + 1.0) + 2e-3)
                    << "trial " << trial << " edge " << edge;
            }

            // The hard corner itself does have a kink: the knee removes a
            // real change of slope.
            const double kl = (m(o.in_db) - m(o.in_db - 0.01)) / 0.01;
            const double kr = (m(o.in_db + 0.01) - m(o.in_db)) / 0.01;
            corners += (fabs(kl - kr) > 0.1);
        }
    }
    // The trials hold 250 dots in total. Without enough real corners the smoothness check would
    // pass on curves that had nothing to smooth.
    EXPECT_GT(corners, 50);
}

TEST_F(DynamicCurveTest, KnownPoints)
{
    DynamicProcessor p;
    // Without dots and with both ratios at 1 the curve is the identity on the magnitude: the sign
    // is dropped, and zero is raised to the floor of 1e-10.
    configure(p, {}, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(0.5f, p.curve(0.5f));
    EXPECT_EQ(1.0f, p.reduction(0.5f));
    EXPECT_FLOAT_EQ(0.3f, p.curve(-0.3f));
    EXPECT_FLOAT_EQ(1e-10f, p.curve(0.0f));

    // One dot at -20 dB, 4:1 above it.
    ASSERT_TRUE(p.set_dot(0, 0.1f, 0.1f, 1.0f));
    // Input 1.0 is 20 dB above the dot and leaves 20 / 4 = 5 dB above it, a factor of 10^0.25, so
    // about 0.178.
    p.set_out_ratio(4.0f);
    p.update_settings();
    EXPECT_NEAR(0.01f, p.curve(0.01f), 1e-7);
    EXPECT_NEAR(0.1f, p.curve(0.1f), 1e-6);
    EXPECT_NEAR(0.1 * pow(10.0, 0.25), p.curve(1.0f), 1e-5);
    EXPECT_EQ(p.curve(0.3f), p.curve(-0.3f));
    EXPECT_EQ(p.curve(1e-10f), p.curve(0.0f));

    // 2:1 below it: 20 dB under the dot becomes 40 dB under.
    p.set_in_ratio(2.0f);
    p.update_settings();
    EXPECT_NEAR(0.001f, p.curve(0.01f), 1e-8);

    // A second dot: the model runs straight in dB between them.
    ASSERT_TRUE(p.set_dot(1, 0.5f, 0.2f, 1.0f));
    p.update_settings();
    EXPECT_NEAR(0.2f, p.model(0.5f), 1e-6);
    // The geometric mean lies halfway in dB. An input of 0.2236 between the dots must therefore
    // give the geometric mean of their outputs, 0.1414.
    const double mid = sqrt(0.1 * 0.5);
    EXPECT_NEAR(sqrt(0.1 * 0.2), p.model(float(mid)), 1e-6);
}

TEST_F(DynamicCurveTest, SoftKneeLiesUnderTheCorner)
{
    DynamicProcessor p;
    // The knee factor 0.5 reaches from 0.1 * 0.5 = 0.05 to 0.1 / 0.5 = 0.2. The levels tested
    // below lie just outside this range, where the curve meets the model, or just inside it.
    ASSERT_TRUE(p.set_dot(0, 0.1f, 0.1f, 0.5f));
    p.set_out_ratio(4.0f);
    p.update_settings();

    EXPECT_LT(p.curve(0.1f), p.model(0.1f));
    for (float x : { 0.001f, 0.01f, 0.049f, 0.21f, 1.0f, 10.0f })
        EXPECT_NEAR(p.model(x), p.curve(x), p.model(x) * 1e-5) << x;
    // Close to the edges the two differ by less than float rounding, hence the small factor.
    for (float x = 0.051f; x < 0.199f; x *= 1.02f)
        EXPECT_LT(p.curve(x), p.model(x) * 1.000001f) << x;
}

TEST_F(DynamicCurveTest, ZeroDecibelKneeIsTheHardCorner)
{
    DynamicProcessor p;
    ASSERT_TRUE(p.set_dot(0, 0.1f, 0.2f, 1.0f));
    ASSERT_TRUE(p.set_dot(1, 0.7f, 0.3f, 1.0f));
    p.set_in_ratio(2.0f);
    p.set_out_ratio(3.0f);
    p.update_settings();
    for (float x = 1e-6f; x < 100.0f; x *= 1.013f)
    {
        // Checked first, so that a NaN is reported as such and not as a mismatch.
        ASSERT_TRUE(isfinite(p.curve(x))) << x;
        ASSERT_EQ(p.model(x), p.curve(x)) << x;
    }

    // The segment is built without the division by a zero-width knee.
    DynamicProcessor::spline_t s[1] = {};
    // The knee factor goes in through knee_start. After the call knee_start and knee_stop must be
    // the same level, which is a knee without width.
    s[0].threshold  = 0.1f;
    s[0].makeup     = 0.2f;
    s[0].knee_start = 1.0f;
    ASSERT_EQ(1u, p.sort_splines(s, 1));
    for (float c : s[0].knee_poly)
        EXPECT_TRUE(isfinite(c));
    EXPECT_EQ(s[0].knee_start, s[0].knee_stop);
}

TEST_F(DynamicCurveTest, DotOrderDoesNotMatter)
{
    const float dots[4][3] = { { 0.5f, 0.3f, 0.5f }, { 0.01f, 0.02f, 0.7f }, { 2.0f, 0.6f, 0.3f }, { 0.1f, 0.1f, 0.9f } };
    size_t order[4] = { 0, 1, 2, 3 };

    DynamicProcessor ref;
    for (size_t i = 0; i < 4; ++i)
        ref.set_dot(i, dots[i][0], dots[i][1], dots[i][2]);
    ref.set_out_ratio(2.0f);
    ref.update_settings();

    // next_permutation() goes through all orders only when it starts from the sorted one. The
    // reference already uses that order, so the loop tests the other 23.
    while (std::next_permutation(order, order + 4))
    {
        DynamicProcessor p;
        for (size_t i = 0; i < 4; ++i)
            p.set_dot(i, dots[order[i]][0], dots[order[i]][1], dots[order[i]][2]);
        p.set_out_ratio(2.0f);
        p.update_settings();
        for (float x = 1e-4f; x < 20.0f; x *= 1.05f)
            ASSERT_EQ(ref.curve(x), p.curve(x)) << x;
    }
}

TEST_F(DynamicCurveTest, InvalidDotFieldsDisableTheDot)
{
    DynamicProcessor ref;
    ref.set_dot(0, 0.1f, 0.05f, 0.5f);
    ref.set_out_ratio(3.0f);
    ref.update_settings();

    const float bad[] = { -1.0f, -0.001f, NAN, -NAN };
    // One field at a time is spoiled in an otherwise valid dot, so each field has to be rejected
    // by itself. The result must match a processor that never had the second dot.
    for (size_t field = 0; field < 3; ++field)
        for (float v : bad)
        {
            float d[3] = { 0.5f, 0.25f, 0.5f };
            d[field] = v;
            DynamicProcessor p;
            p.set_dot(0, 0.1f, 0.05f, 0.5f);
            p.set_dot(2, d[0], d[1], d[2]);
            p.set_out_ratio(3.0f);
            p.update_settings();
            for (float x = 1e-5f; x < 20.0f; x *= 1.05f)
                ASSERT_EQ(ref.curve(x), p.curve(x)) << "field " << field << " value " << v << " x " << x;
        }

    // The slots are 0 to 3; index 4 is refused both for setting and for clearing.
    EXPECT_FALSE(ref.set_dot(4, 0.1f, 0.1f, 0.5f));
    EXPECT_FALSE(ref.set_dot(4, nullptr));
}

TEST_F(DynamicCurveTest, EqualThresholdsKeepTheFirstDot)
{
    // Both dragged to the same level, in either slot order and with a third
    // dot before them.
    struct row_t { float d[3][2]; size_t kept[2]; };
    // kept lists the slots expected to survive. In the second row slots 1 and 2 share 0.1, so slot
    // 1 stays and slot 2 goes, along with slot 0 at its own level. The reference gets just these
    // two dots.
    const row_t rows[] = {
        { { { 0.1f, 0.1f }, { 0.1f, 0.05f }, { 0.5f, 0.2f } }, { 0, 2 } },
        { { { 0.5f, 0.2f }, { 0.1f, 0.1f }, { 0.1f, 0.05f } }, { 1, 0 } },
        { { { 0.00025f, 0.00025f }, { 0.00025f, 0.001f }, { 0.5f, 0.2f } }, { 0, 2 } },
    };
    for (const row_t &r : rows)
    {
        DynamicProcessor p, ref;
        for (size_t i = 0; i < 3; ++i)
            p.set_dot(i, r.d[i][0], r.d[i][1], 0.5f);
        for (size_t i = 0; i < 2; ++i)
            ref.set_dot(i, r.d[r.kept[i]][0], r.d[r.kept[i]][1], 0.5f);
        p.set_out_ratio(4.0f);
        ref.set_out_ratio(4.0f);
        p.update_settings();
        ref.update_settings();
        for (float x = 1e-6f; x < 20.0f; x *= 1.05f)
        {
            ASSERT_TRUE(isfinite(p.curve(x))) << x;
            ASSERT_EQ(ref.curve(x), p.curve(x)) << x;
            ASSERT_EQ(ref.model(x), p.model(x)) << x;
        }
    }
}

TEST_F(DynamicCurveTest, GainStaysWithinFortyEightDecibels)
{
    // The lowest ratio under a high dot asks for hundreds of dB of boost.
    DynamicProcessor p;
    // At 1e-6 the input is -120 dB, 140 dB under the dot at +20. The ratio turns this into 1.4 dB
    // under, so 18.6 dB out would need 138.6 dB of gain, which is held at 48.
    p.set_dot(0, 10.0f, 10.0f, 0.1f);
    p.set_in_ratio(0.01f);
    p.set_out_ratio(0.01f);
    p.update_settings();
    // Zero and both infinities are included because the results must be finite there too.
    for (float x : { 0.0f, 1e-10f, 1e-6f, 1e-3f, 1.0f, 100.0f, 1e10f, INFINITY, -INFINITY })
    {
        const float r = p.reduction(x);
        ASSERT_TRUE(isfinite(r)) << x;
        ASSERT_LE(r, 251.18861f) << x;
        ASSERT_TRUE(isfinite(p.curve(x))) << x;
        ASSERT_TRUE(isfinite(p.model(x))) << x;
    }
    EXPECT_EQ(251.18861f, p.reduction(1e-6f));
}

TEST_F(DynamicCurveTest, BlockReadOutsMatchSingleValues)
{
    DynamicProcessor p;
    p.set_dot(0, 0.01f, 0.02f, 0.3f);
    p.set_dot(1, 0.2f, 0.1f, 0.6f);
    // Slot 2 stays empty, so the dots in use are not in adjacent slots.
    p.set_dot(3, 1.0f, 0.3f, 0.5f);
    p.set_in_ratio(1.5f);
    p.set_out_ratio(5.0f);
    p.update_settings();

    std::vector<float> x(1000), out(1000);
    // The signs alternate because the block forms, like the single ones, have to work on the
    // magnitude. The levels run from -100 to nearly 30 dB.
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = ((i & 1) ? -1.0f : 1.0f) * from_db(-100.0 + 0.13 * double(i));

    p.curve(&out[0], &x[0], x.size());
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(p.curve(x[i]), out[i]) << i;
    p.model(&out[0], &x[0], x.size());
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(p.model(x[i]), out[i]) << i;

    // reduction() is also run with the same buffer as source and destination, so it must read each
    // input before overwriting it.
    std::vector<float> in_place = x;
    p.reduction(&in_place[0], &in_place[0], x.size());
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(p.reduction(x[i]), in_place[i]) << i;
}

TEST_F(DynamicCurveTest, SingleValueFollowsTheNumberOfDotsAsItChanges)
{
    // One unit whose dots are taken away and given back between updates:
    // the single value must leave out exactly the segments that are gone,
    // as the block form does and as a unit set up afresh does.
    const dyndot_t dots[] = { { 0.01f, 0.02f, 0.3f }, { 0.2f, 0.1f, 0.6f }, { 0.05f, 0.04f, 0.5f }, { 1.0f, 0.3f, 0.5f } };
    // Bit i enables slot i, so 0xA keeps slots 1 and 3. The order makes the number of dots fall
    // and rise again, passing through none.
    const unsigned masks[] = { 0xF, 0x7, 0x1, 0xA, 0x0, 0xF, 0x8, 0xC };

    std::vector<float> x(600), out(600);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = from_db(-100.0 + 0.21 * double(i));

    // Kept across all masks on purpose: a count or limit left over from the previous set of dots
    // would show up against the fresh unit.
    DynamicProcessor p;
    p.set_out_ratio(4.0f);
    for (unsigned mask : masks)
    {
        DynamicProcessor fresh;
        fresh.set_out_ratio(4.0f);
        for (size_t i = 0; i < 4; ++i)
        {
            const dyndot_t *d = (mask & (1u << i)) ? &dots[i] : nullptr;
            p.set_dot(i, d);
            fresh.set_dot(i, d);
        }
        p.update_settings();
        fresh.update_settings();

        p.curve(&out[0], &x[0], x.size());
        for (size_t i = 0; i < x.size(); ++i)
        {
            ASSERT_EQ(out[i], p.curve(x[i])) << "dots " << mask << " x " << x[i];
            ASSERT_EQ(fresh.curve(x[i]), p.curve(x[i])) << "dots " << mask << " x " << x[i];
        }
    }
}

TEST_F(DynamicCurveTest, SettersRaiseTheFlagOnlyOnAChange)
{
    DynamicProcessor p;
    // A new processor counts as modified, so the first update is never skipped.
    EXPECT_TRUE(p.modified());
    p.set_dot(0, 0.1f, 0.1f, 0.5f);
    p.update_settings();
    EXPECT_FALSE(p.modified());

    // These calls repeat values already in effect, which includes the initial ones: ratios of 1, a
    // first attack time of 0 and a sample rate of 0.
    p.set_dot(0, 0.1f, 0.1f, 0.5f);
    p.set_dot(1, nullptr);              // already disabled
    p.set_in_ratio(1.0f);
    p.set_out_ratio(1.0f);
    p.set_attack_time(0, 0.0f);
    p.set_attack_level(5, 1.0f);        // out of range: ignored
    p.set_release_time(7, 1.0f);
    p.set_sample_rate(0);
    EXPECT_FALSE(p.modified());

    // Lambdas without captures convert to plain function pointers, so a table row needs no more
    // than this one field.
    struct change_t { void (*apply)(DynamicProcessor &); };
    const change_t changes[] = {
        { [](DynamicProcessor &q) { q.set_dot(0, 0.2f, 0.1f, 0.5f); } },
        { [](DynamicProcessor &q) { q.set_dot(0, nullptr); } },
        { [](DynamicProcessor &q) { q.set_in_ratio(2.0f); } },
        { [](DynamicProcessor &q) { q.set_out_ratio(NAN); } },
        { [](DynamicProcessor &q) { q.set_attack_level(3, 0.5f); } },
        { [](DynamicProcessor &q) { q.set_release_level(0, 0.5f); } },
        { [](DynamicProcessor &q) { q.set_attack_time(4, 10.0f); } },
        { [](DynamicProcessor &q) { q.set_release_time(0, 10.0f); } },
        { [](DynamicProcessor &q) { q.set_sample_rate(48000); } },
    };
    for (const change_t &c : changes)
    {
        // Each change gets its own processor with the flag cleared by an update, so a flag raised
        // by one row cannot hide a failure in the next.
        DynamicProcessor q;
        q.set_dot(0, 0.1f, 0.1f, 0.5f);
        q.update_settings();
        c.apply(q);
        EXPECT_TRUE(q.modified());
    }
}

// A later dot at an infinite level has no zero left of its knee: the single
// value then takes every segment, as the block form does, and leaves them
// out again once the dot is back at a finite level.
TEST_F(DynamicCurveTest, SingleValuesFollowTheBlockFormAcrossInfiniteDots)
{
    DynamicProcessor p;
    p.set_dot(0, 0.01f, 0.02f, 0.3f);
    p.set_dot(1, 0.2f, 0.1f, 0.6f);
    p.set_in_ratio(1.5f);
    p.set_out_ratio(5.0f);

    std::vector<float> x(600), out(600);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = from_db(-100.0 + 0.25 * double(i));

    // The same processor goes from infinite to finite and back, so that both transitions are
    // covered.
    for (float level : { INFINITY, 0.5f, INFINITY })
    {
        p.set_dot(2, level, 0.3f, 0.5f);
        p.update_settings();
        p.curve(&out[0], &x[0], x.size());
        for (size_t i = 0; i < x.size(); ++i)
        {
            const float y = p.curve(x[i]);
            // NaN is not equal to itself, so two NaN results have to be accepted as a match
            // explicitly.
            ASSERT_TRUE((y == out[i]) || (isnan(y) && isnan(out[i]))) << level << " " << i;
        }
    }
}
