/*
 * Compares db_to_gain with a double-precision power of ten and checks that the time conversions
 * return fractional sample counts rather than whole ones.
 */
#include <core/conversions.h>

#include <gtest/gtest.h>

#include <math.h>

using namespace urx;

TEST(Conversions, DbToGainMatchesPowerOfTen)
{
    for (int i = -2400; i <= 960; ++i)
    {
        // Through memory, so that x87 builds hand the rounded value to both.
        volatile float stored = float(i) * 0.05f;
        const float db      = stored;
        const double ref    = pow(10.0, double(db) / 20.0);
        // The exponent is rounded to float before expf: half an ulp of it,
        // plus the exponential's own rounding.
        const double x      = fabs(double(db) * log(10.0) / 20.0);
        // The allowance grows with the exponent: at 0 dB it is 2.4e-7 of the gain, about two float
        // steps, and at -120 dB, where x is 13.8, about 1.07e-6.
        EXPECT_NEAR(db_to_gain(db), ref, ref * (2.4e-7 + x * 6e-8)) << db << " dB";
    }
}

TEST(Conversions, DbToGainKnownPoints)
{
    EXPECT_EQ(1.0f, db_to_gain(0.0f));
    EXPECT_FLOAT_EQ(0.1f, db_to_gain(-20.0f));
    EXPECT_FLOAT_EQ(251.18861f, db_to_gain(48.0f));
    EXPECT_LT(db_to_gain(6.0f), 2.0f);
    EXPECT_GT(db_to_gain(6.0f), 1.99f);
}

TEST(Conversions, TimeToSamplesKeepsTheFraction)
{
    EXPECT_EQ(551.25f, seconds_to_samples(44100.0f, 0.0125f));
    EXPECT_EQ(0.0f, seconds_to_samples(48000.0f, 0.0f));
    EXPECT_EQ(0.0f, millis_to_samples(0.0f, 10.0f));

    struct row_t { float sr; float ms; double exact; size_t truncated; };
    const row_t rows[] = {
        {  48000.0f,   10.0f,    480.0,     480 },
        {  44100.0f,   12.5f,    551.25,    551 },
        {  48000.0f,  250.0f,  12000.0,   12000 },
        {  96000.0f,    0.5f,     48.0,      48 },
        { 192000.0f, 5000.0f, 960000.0,  960000 },
        {  22050.0f,    1.0f,     22.05,     22 },
    };
    for (const row_t &r : rows)
    {
        const float n = millis_to_samples(r.sr, r.ms);
        EXPECT_NEAR(n, r.exact, r.exact * 1e-6) << r.sr << " Hz, " << r.ms << " ms";
        // The cast drops the fraction, 22.05 to 22, so a whole count such as 480 must not come out
        // slightly low or it would become 479.
        EXPECT_EQ(r.truncated, size_t(n)) << r.sr << " Hz, " << r.ms << " ms";
        // The equality is exact, so both functions must scale and round alike.
        EXPECT_EQ(seconds_to_samples(r.sr, r.ms * 0.001f), n);
    }
}
