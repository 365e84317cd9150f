#include <core/files/audio_file.h>

#include "sox_fixture.h"

#include <math.h>

using namespace urx;

namespace
{
    constexpr double PI = 3.14159265358979323846;

    class ResampleTest: public urx_test::SoxFixture
    {
        protected:
            // A 1 kHz sine of amplitude 0.5, as 32-bit float so that sox and
            // we start from the same samples.
            std::string make_sine(size_t rate, const char *name)
            {
                const std::string file = path(name);
                EXPECT_TRUE(sox("-r " + std::to_string(rate) + " -c 1 -n -e floating-point -b 32 '" + file +
                                "' synth 1 sine 1000 vol 0.5"));
                return file;
            }

            // Amplitude and phase of the frequency f over x[from, to), by a
            // single-bin DFT; f must fit a whole number of periods.
            static void tone(const float *x, size_t from, size_t to, double f, double rate, double *amp, double *phase)
            {
                double re = 0.0, im = 0.0;
                for (size_t i = from; i < to; ++i)
                {
                    re += x[i] * cos(2.0 * PI * f * i / rate);
                    im -= x[i] * sin(2.0 * PI * f * i / rate);
                }
                *amp    = 2.0 * sqrt(re * re + im * im) / double(to - from);
                *phase  = atan2(im, re);
            }
    };

    struct rate_case_t
    {
        size_t  from;
        size_t  to;
    };
}

TEST_F(ResampleTest, SineKeepsFrequencyAndAmplitudeLikeSox)
{
    // Every path: complex up and down, integer up, integer down.
    const rate_case_t cases[] =
    {
        { 44100, 48000 },
        { 48000, 44100 },
        { 24000, 48000 },
        { 22050, 66150 },
        { 48000, 16000 },
        { 32000, 44100 },
    };

    for (const rate_case_t &c: cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        const std::string src = make_sine(c.from, "in.wav");
        const std::string ref = path("ref.wav");
        ASSERT_TRUE(sox("'" + src + "' -e floating-point -b 32 '" + ref + "' rate -v " + std::to_string(c.to)));

        AudioFile af;
        ASSERT_EQ(af.load(src.c_str(), -1.0f), STATUS_OK);
        const size_t in_samples = af.samples();
        ASSERT_EQ(af.resample(c.to), STATUS_OK);
        EXPECT_EQ(af.sample_rate(), c.to);
        EXPECT_EQ(af.channels(), 1u);
        EXPECT_NEAR(double(af.samples()), double(in_samples) * c.to / c.from, 1.0);

        // Away from the edges, where both resamplers see the whole kernel.
        const std::vector<float> theirs = sox_decode(ref);
        const size_t margin = c.to / 20, end = c.to - margin;
        ASSERT_GE(theirs.size(), end);
        const float *ours = af.channel(0);

        double amp, phase, ref_amp, ref_phase;
        tone(ours, margin, end, 1000.0, double(c.to), &amp, &phase);
        tone(theirs.data(), margin, end, 1000.0, double(c.to), &ref_amp, &ref_phase);
        EXPECT_NEAR(amp, 0.5, 0.001);
        EXPECT_NEAR(amp, ref_amp, 0.0005);
        EXPECT_NEAR(phase, ref_phase, 0.01);
        // Nothing else: the 1 kHz tone holds all the energy.
        double energy = 0.0;
        for (size_t i = margin; i < end; ++i)
            energy += double(ours[i]) * ours[i];
        EXPECT_NEAR(energy / double(end - margin), amp * amp / 2.0, 0.002);

        double max_diff = 0.0;
        for (size_t i = margin; i < end; ++i)
            max_diff = std::max(max_diff, fabs(double(ours[i]) - theirs[i]));
        EXPECT_LT(max_diff, 1e-3);          // sample-wise against sox's rate conversion
    }
}

TEST_F(ResampleTest, IntegerUpsamplingInterpolatesWithLanczos)
{
    // An impulse comes out as the Lanczos kernel of 8 lobes, centred on the
    // impulse's new position.
    AudioFile af;
    ASSERT_EQ(af.create(1, 24000, 0.004f), STATUS_OK);
    ASSERT_EQ(af.samples(), 96u);
    af.channel(0)[40] = 1.0f;
    ASSERT_EQ(af.resample(48000), STATUS_OK);
    ASSERT_EQ(af.samples(), 192u);

    for (size_t m = 0; m < 192; ++m)
    {
        const double t = (double(m) - 80.0) / 2.0;
        double k = 0.0;
        if (t == 0.0)
            k = 1.0;
        else if (fabs(t) < 8.0)
            k = 8.0 * sin(PI * t) * sin(PI * t / 8.0) / (PI * t * PI * t);
        ASSERT_NEAR(af.channel(0)[m], k, 1e-5) << m;
    }
}

TEST_F(ResampleTest, IntegerDownsamplingKeepsEveryNthSample)
{
    AudioFile af;
    ASSERT_EQ(af.create(2, 48000, 0.001f), STATUS_OK);
    ASSERT_EQ(af.samples(), 48u);
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < 48; ++i)
            af.channel(c)[i] = float(c * 100 + i);
    ASSERT_EQ(af.resample(16000), STATUS_OK);
    ASSERT_EQ(af.samples(), 16u);
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < 16; ++i)
            EXPECT_EQ(af.channel(c)[i], float(c * 100 + 3 * i));
}

TEST_F(ResampleTest, BadRatesAndMissingContentChangeNothing)
{
    AudioFile af;
    testing::internal::CaptureStderr();
    EXPECT_NE(af.resample(48000), STATUS_OK);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("[ERR] ", 0), 0u) << err;
    EXPECT_EQ(af.samples(), 0u);

    ASSERT_EQ(af.create(1, 44100, 0.01f), STATUS_OK);
    af.channel(0)[3] = 0.25f;
    const float *data = af.channel(0);
    testing::internal::CaptureStderr();
    EXPECT_NE(af.resample(0), STATUS_OK);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("[ERR] ", 0), 0u) << err;
    EXPECT_EQ(af.sample_rate(), 44100u);
    EXPECT_EQ(af.samples(), 444u);
    EXPECT_EQ(af.channel(0), data);
    EXPECT_EQ(af.channel(0)[3], 0.25f);

    // Content whose rate is 0 cannot be converted either.
    AudioFile zero;
    ASSERT_EQ(zero.create(1, 0, 1.0f), STATUS_OK);
    testing::internal::CaptureStderr();
    EXPECT_NE(zero.resample(48000), STATUS_OK);
    testing::internal::GetCapturedStderr();

    // The same rate is a successful no-op.
    EXPECT_EQ(af.resample(44100), STATUS_OK);
    EXPECT_EQ(af.channel(0), data);
}

TEST_F(ResampleTest, RatiosBeyondTheInterpolationFailAtOnce)
{
    // A kernel and a work array that grow with the ratio: rates more than
    // 64 times apart are refused before anything is allocated, unless the
    // conversion only drops samples.
    struct row_t { size_t from, to; status_t res; };
    const row_t rows[] =
    {
        { 1,        48000,  STATUS_UNSUPPORTED_FORMAT },
        { 7,        48000,  STATUS_UNSUPPORTED_FORMAT },
        { 48000,    7,      STATUS_UNSUPPORTED_FORMAT },
        { 749,      48000,  STATUS_UNSUPPORTED_FORMAT },
        { 750,      48000,  STATUS_OK },
        { 8000,     384000, STATUS_OK },
        { 44100,    48000,  STATUS_OK },
        { 48000,    1,      STATUS_OK },
    };
    for (const row_t &r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.from << " Hz to " << r.to << " Hz");
        AudioFile af;
        ASSERT_EQ(af.create(1, r.from, 64.0f / float(r.from)), STATUS_OK);
        const size_t samples = af.samples();
        testing::internal::CaptureStderr();
        EXPECT_EQ(r.res, af.resample(r.to));
        const std::string err = testing::internal::GetCapturedStderr();
        if (r.res == STATUS_OK)
        {
            EXPECT_EQ(r.to, af.sample_rate());
            EXPECT_EQ("", err);
            continue;
        }
        EXPECT_EQ(0u, err.rfind("[ERR] ", 0)) << err;
        EXPECT_EQ(r.from, af.sample_rate());
        EXPECT_EQ(samples, af.samples());
    }
}
