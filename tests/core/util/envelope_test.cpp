/*
 * Checks the noise envelopes, which are power laws of x = 2400 * i / n, and their reciprocals from
 * reverse_noise. The expected values come from pow with one exponent per colour, so the order of
 * EXPONENT has to follow the envelope_t codes.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <vector>

#include <core/util/envelope.h>

namespace
{
    using namespace urx;

    // Exponent of each colour: power falling by 3 dB per octave is -0.5.
    const double EXPONENT[] = { 1.0, 0.5, 0.0, -0.5, -1.0 };
}

TEST(EnvelopeTest, PowerLawsOfTheNoiseColours)
{
    const size_t n = 1000;
    for (int t = 0; t < envelope::TOTAL; ++t)
    {
        SCOPED_TRACE(envelope::envelopes[t]);
        std::vector<float> v(n), r(n);
        envelope::noise(v.data(), n, envelope::envelope_t(t));
        envelope::reverse_noise(r.data(), n, envelope::envelope_t(t));

        // At index 0 x is 0, where the falling laws have no finite value; every colour is expected
        // to give 1 there.
        EXPECT_EQ(v[0], 1.0f);
        EXPECT_EQ(r[0], 1.0f);
        for (size_t i = 1; i < n; ++i)
        {
            double x = 2400.0 * double(i) / double(n);
            // The tolerance scales with the value, since brown falls below 1/2000 while purple
            // climbs above 2000.
            ASSERT_NEAR(v[i], pow(x, EXPONENT[t]), 2e-6 * pow(x, EXPONENT[t])) << i;
            ASSERT_NEAR(v[i] * r[i], 1.0, 2e-6) << i;
        }
    }
}

TEST(EnvelopeTest, PinkOfFourBins)
{
    float v[4];
    envelope::noise(v, 4, envelope::PINK_NOISE);
    EXPECT_EQ(v[0], 1.0f);
    // Index 1 of 4 gives x = 2400 * 1 / 4 = 600, and pink is x to the power -0.5.
    EXPECT_NEAR(v[1], 1.0 / sqrt(600.0), 1e-7);
    EXPECT_NEAR(v[2], 1.0 / sqrt(1200.0), 1e-7);
    EXPECT_NEAR(v[3], 1.0 / sqrt(1800.0), 1e-7);
}

TEST(EnvelopeTest, UnknownCodesAndEmptyArraysWriteNothing)
{
    float v[4] = { 5.0f, 5.0f, 5.0f, 5.0f };
    // TOTAL is one past the last valid code, so the 5s must survive.
    envelope::noise(v, 4, envelope::envelope_t(envelope::TOTAL));
    envelope::reverse_noise(v, 4, envelope::envelope_t(envelope::TOTAL));
    for (int t = 0; t < envelope::TOTAL; ++t)
        envelope::noise(v, 0, envelope::envelope_t(t));
    for (float x : v)
        EXPECT_EQ(x, 5.0f);
}

TEST(EnvelopeTest, NameTable)
{
    EXPECT_STREQ(envelope::envelopes[envelope::PURPLE_NOISE], "Purple noise");
    EXPECT_STREQ(envelope::envelopes[envelope::PINK_NOISE], "Pink noise");
    EXPECT_STREQ(envelope::envelopes[envelope::BROWN_NOISE], "Brown noise");
    // A null entry ends the table after the five names.
    EXPECT_EQ(envelope::envelopes[5], nullptr);
}
