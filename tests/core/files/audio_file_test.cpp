/*
 * Checks loading, storing, creating and reversing of audio content, with the sox tools as an
 * independent reference. Files that sox synthesises are loaded and compared with sox's own
 * decoding; files written by store() are inspected with soxi and decoded again. AudioFile keeps
 * one array per channel while sox_decode() yields interleaved frames, so comparisons convert the
 * index. Sample counts are rounded up to a multiple of 4, and the added samples must be zero.
 */
#include <core/files/audio_file.h>

#include "sox_fixture.h"

#include <math.h>
#include <string.h>

using namespace urx;

namespace
{
    class AudioFileTest: public urx_test::SoxFixture
    {
        protected:
            // Content equals sox's decoding of the same file, frame by frame,
            // and is zero beyond the frames.
            void expect_same_as_sox(AudioFile &af, const std::string &file, size_t frames, float tol)
            {
                const std::vector<float> ref = sox_decode(file);
                const size_t ch = af.channels();
                // Guards the indexing below: ref holds frame i of channel c at i * ch + c. A fatal
                // failure here leaves only this helper, and the calling test goes on.
                ASSERT_EQ(ref.size(), frames * ch);
                for (size_t c = 0; c < ch; ++c)
                {
                    const float *data = af.channel(c);
                    for (size_t i = 0; i < frames; ++i)
                        ASSERT_NEAR(data[i], ref[i * ch + c], tol) << "channel " << c << " frame " << i;
                    // For 10 frames stored as 12 samples, this covers samples 10 and 11.
                    for (size_t i = frames; i < af.samples(); ++i)
                        ASSERT_EQ(data[i], 0.0f) << "padding of channel " << c;
                }
            }
    };

    struct format_case_t
    {
        const char *name;
        const char *options;    // sox output options
        size_t      rate;
        size_t      channels;
        // Frames that sox writes, before any rounding by the loader.
        size_t      frames;
        float       tolerance;  // against sox's own decoding
    };

    // Most frame counts are not multiples of 4, so padding is checked too: 12001 becomes 12004 and
    // 2205 becomes 2208. Only the lossy ogg case gets a tolerance; the others must match exactly.
    const format_case_t formats[] =
    {
        { "a.wav",      "-b 16",                        48000,  2,  12001,  0.0f    },
        { "f.wav",      "-e floating-point -b 32",      44100,  1,  4410,   0.0f    },
        { "a.flac",     "-b 24",                        44100,  1,  22050,  0.0f    },
        { "a.aiff",     "-b 16",                        22050,  2,  2205,   0.0f    },
        { "a.ogg",      "",                             48000,  2,  24000,  1e-3f   },
    };
}

TEST_F(AudioFileTest, LoadsWhatSoxWrites)
{
    for (const format_case_t &f: formats)
    {
        SCOPED_TRACE(f.name);
        const std::string file = path(f.name);
        // The two sines give the channels of a stereo file different tones, so swapped channels
        // would not pass.
        ASSERT_TRUE(sox("-r " + std::to_string(f.rate) + " -c " + std::to_string(f.channels) + " -n " + f.options +
                        " '" + file + "' synth " + std::to_string(f.frames) + "s sine 440 sine 1000 vol 0.5"));

        AudioFile af;
        ASSERT_EQ(af.load(file.c_str(), -1.0f), STATUS_OK);
        EXPECT_EQ(af.channels(), f.channels);
        EXPECT_EQ(af.sample_rate(), f.rate);
        // Adding 3 and clearing the low two bits rounds up to a multiple of 4; 24000 stays as it
        // is.
        EXPECT_EQ(af.samples(), (f.frames + 3) & ~size_t(3));
        expect_same_as_sox(af, file, f.frames, f.tolerance);
    }
}

TEST_F(AudioFileTest, FramesAreRoundedUpToWholeVectors)
{
    const std::string file = path("ten.wav");
    ASSERT_TRUE(sox("-r 8000 -c 2 -n -b 16 '" + file + "' synth 10s sine 300"));
    AudioFile af;
    ASSERT_EQ(af.load(file.c_str(), -1.0f), STATUS_OK);
    EXPECT_EQ(af.channels(), 2u);
    EXPECT_EQ(af.samples(), 12u);
    expect_same_as_sox(af, file, 10, 0.0f);
    // With two channels the valid indices are 0 and 1; the first one past them yields null.
    EXPECT_EQ(af.channel(2), nullptr);
}

TEST_F(AudioFileTest, MaxDurationKeepsTheStart)
{
    const std::string file = path("long.wav");
    ASSERT_TRUE(sox("-r 48000 -c 1 -n -b 16 '" + file + "' synth 1 sine 440 vol 0.5"));
    AudioFile af;
    ASSERT_EQ(af.load(file.c_str(), 0.5f), STATUS_OK);
    // 0.5 s at 48000 Hz is 24000 frames, already a multiple of 4, so no padding follows.
    EXPECT_EQ(af.samples(), 24000u);
    const std::vector<float> ref = sox_decode(file);
    for (size_t i = 0; i < 24000; ++i)
        ASSERT_EQ(af.channel(0)[i], ref[i]) << i;

    // A limit beyond the end reads the whole file.
    ASSERT_EQ(af.load(file.c_str(), 5.0f), STATUS_OK);
    EXPECT_EQ(af.samples(), 48000u);
}

TEST_F(AudioFileTest, StoreWritesFloatWavThatSoxReadsBackIdentically)
{
    AudioFile af;
    ASSERT_EQ(af.create(2, 48000, 0.25f), STATUS_OK);
    ASSERT_EQ(af.samples(), 12000u);
    // sox works on 32-bit integers internally: multiples of 2^-23 within
    // [-1, 1) pass through it exactly, so any change is the writer's.
    uint32_t seed = 1;
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < af.samples(); ++i)
        {
            // The unsigned product wraps by definition, which makes the sequence repeatable.
            // Shifting the signed value right by 8 leaves 24 bits, from -2^23 to 2^23 - 1, and
            // dividing by 2^23 gives values in [-1, 1) that a float holds exactly.
            seed = seed * 1664525u + 1013904223u;
            af.channel(c)[i] = float(int32_t(seed) >> 8) / 8388608.0f;
        }
    const std::string file = path("out.wav");
    ASSERT_EQ(af.store(file.c_str(), -1.0f), STATUS_OK);
    EXPECT_EQ(soxi("-t", file), "wav");
    EXPECT_EQ(soxi("-e", file), "Floating Point PCM");
    EXPECT_EQ(soxi("-b", file), "32");
    EXPECT_EQ(soxi("-r", file), "48000");
    EXPECT_EQ(soxi("-c", file), "2");
    EXPECT_EQ(soxi("-s", file), "12000");
    // Little-endian RIFF, not RIFX.
    EXPECT_EQ(head(file, 4), "RIFF");

    const std::vector<float> ref = sox_decode(file);
    ASSERT_EQ(ref.size(), 24000u);
    // Compares bit patterns rather than values, so even a changed sign of zero would count as a
    // difference.
    for (size_t i = 0; i < 12000; ++i)
        for (size_t c = 0; c < 2; ++c)
            ASSERT_EQ(memcmp(&ref[i * 2 + c], &af.channel(c)[i], sizeof(float)), 0) << "frame " << i;

    // Our own reader gets every float back, also beyond full scale and
    // below the integer resolution.
    af.channel(0)[5] = 3.5f;
    af.channel(1)[7] = -1e-30f;
    ASSERT_EQ(af.store(file.c_str(), -1.0f), STATUS_OK);
    AudioFile back;
    ASSERT_EQ(back.load(file.c_str(), -1.0f), STATUS_OK);
    ASSERT_EQ(back.samples(), 12000u);
    // The 12000 samples need no padding, so whole channels can be compared at once.
    for (size_t c = 0; c < 2; ++c)
        EXPECT_EQ(memcmp(back.channel(c), af.channel(c), 12000 * sizeof(float)), 0) << c;
}

TEST_F(AudioFileTest, StoreWithMaxDurationWritesThatMuch)
{
    AudioFile af;
    ASSERT_EQ(af.create(1, 48000, 1.0f), STATUS_OK);
    const std::string file = path("short.wav");
    ASSERT_EQ(af.store(file.c_str(), 0.1f), STATUS_OK);
    // 0.1 s at 48000 Hz is 4800 frames. The 10 s limit below exceeds the content, so just the
    // 48000 existing frames are written.
    EXPECT_EQ(soxi("-s", file), "4800");
    ASSERT_EQ(af.store(file.c_str(), 10.0f), STATUS_OK);
    EXPECT_EQ(soxi("-s", file), "48000");
}

TEST_F(AudioFileTest, StoreFailuresAreReported)
{
    AudioFile empty;
    testing::internal::CaptureStderr();
    // Content was never created, so there is nothing to write and the call fails with this code.
    EXPECT_EQ(empty.store(path("none.wav").c_str(), -1.0f), STATUS_INVALID_UID);
    std::string err = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    EXPECT_EQ(err.rfind("[ERR] ", 0), 0u) << err;

    AudioFile af;
    ASSERT_EQ(af.create(1, 48000, 0.01f), STATUS_OK);
    testing::internal::CaptureStderr();
    EXPECT_NE(af.store(path("missing/dir/out.wav").c_str(), -1.0f), STATUS_OK);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("[ERR] ", 0), 0u) << err;
    // One failure must log exactly one line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(AudioFileTest, ReverseOneOrEveryChannel)
{
    AudioFile af;
    // Without content even the request for every channel fails.
    EXPECT_FALSE(af.reverse(-1));
    ASSERT_EQ(af.create(2, 1000, 0.008f), STATUS_OK);
    ASSERT_EQ(af.samples(), 8u);
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < 8; ++i)
            af.channel(c)[i] = float(c * 10 + i);

    EXPECT_FALSE(af.reverse(5));
    // 2 is the first index past the two channels, the boundary case of the range check.
    EXPECT_FALSE(af.reverse(2));
    ASSERT_TRUE(af.reverse(1));
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(af.channel(0)[i], float(i));
        // Channel 1 held 10 to 17, so reversed it reads 17 - i, while channel 0 is untouched.
        EXPECT_EQ(af.channel(1)[i], float(17 - i));
    }
    // -1 reverses every channel: channel 0 is now turned for the first time, and channel 1 returns
    // to its original order.
    ASSERT_TRUE(af.reverse(-1));
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(af.channel(0)[i], float(7 - i));
        EXPECT_EQ(af.channel(1)[i], float(10 + i));
    }
}

TEST_F(AudioFileTest, CreateReplacesOnlyOnSuccess)
{
    AudioFile af;
    EXPECT_EQ(af.channels(), 0u);
    EXPECT_EQ(af.samples(), 0u);
    EXPECT_EQ(af.sample_rate(), 0u);
    EXPECT_EQ(af.channel(0), nullptr);

    ASSERT_EQ(af.create(3, 44100, 0.00105f), STATUS_OK);
    EXPECT_EQ(af.channels(), 3u);
    EXPECT_EQ(af.samples(), 48u);       // 46.3 frames, truncated to 46, rounded up to 48
    EXPECT_EQ(af.sample_rate(), 44100u);
    for (size_t c = 0; c < 3; ++c)
    {
        for (size_t i = 0; i < 48; ++i)
            ASSERT_EQ(af.channel(c)[i], 0.0f);
        // Each channel must start on a 32-byte boundary, not just the first.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(af.channel(c)) % 32, 0u) << c;
    }

    // A size that cannot exist fails before allocating and keeps the content.
    EXPECT_EQ(af.create(size_t(-1) / 4, 48000, 1.0f), STATUS_NO_MEM);
    // 1e30 s at 48000 Hz is 4.8e34 frames, far beyond size_t. Converting such a float to an
    // integer is undefined in C++, so the range has to be checked on the float.
    EXPECT_EQ(af.create(2, 48000, 1e30f), STATUS_NO_MEM);
    EXPECT_EQ(af.channels(), 3u);
    EXPECT_EQ(af.samples(), 48u);
}
