/*
 * Checks a sample player that mixes any number of overlapping playbacks, up to a fixed pool, into
 * blocks of audio. A test binds samples to slots, starts playbacks with play() and reads the
 * result through process(). Sample values encode channel and position, so an output value shows
 * which part of which sample was heard. Much of the rest is about ownership: who deletes a sample
 * after it is replaced, unbound or shared between slots.
 */
#include <core/sampling/sample_player.h>

#include <dsp/dsp.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace urx;

namespace
{
    // A sample whose channel c holds base + c * 1000 + i at position i.
    Sample *make_sample(size_t channels, size_t length, float base = 1.0f)
    {
        Sample *s = new Sample();
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(s->init(channels, length, length));
        for (size_t c = 0; c < channels; ++c)
            for (size_t i = 0; i < length; ++i)
                *s->getBuffer(c, i) = base + float(c * 1000 + i);
        // The caller owns the sample until it binds it; most tests then leave its deletion to the
        // player by passing true.
        return s;
    }

    class SamplePlayerTest: public ::testing::Test
    {
        protected:
            static void SetUpTestSuite() { dsp::init(); }

            SamplePlayer sp;

            // The buffer starts at -1, so a position that process() failed to write cannot pass
            // for silence, which reads 0.
            std::vector<float> block(size_t n)
            {
                std::vector<float> out(n, -1.0f);
                sp.process(out.data(), n);
                return out;
            }
    };
}

TEST(SampleTest, InitReservesWholeVectorsPerChannel)
{
    Sample s;
    // No channels, or a length of 11 in a capacity of 10, is refused.
    EXPECT_FALSE(s.init(0, 10, 5));
    EXPECT_FALSE(s.valid());
    EXPECT_FALSE(s.init(1, 10, 11));

    ASSERT_TRUE(s.init(2, 10, 5));
    EXPECT_TRUE(s.valid());
    EXPECT_EQ(s.channels(), 2u);
    EXPECT_EQ(s.length(), 5u);
    // The distance between channels follows the capacity of 10, rounded up to 12, and not the
    // length of 5.
    EXPECT_EQ(s.getBuffer(1, 0) - s.getBuffer(0, 0), 12);
    EXPECT_EQ(s.getBuffer(1, 3) - s.getBuffer(1, 0), 3);

    // A length of zero is accepted by init, but such a sample does not count as valid and cannot
    // be played.
    ASSERT_TRUE(s.init(1, 8, 0));
    EXPECT_FALSE(s.valid());
    s.destroy();
    EXPECT_EQ(s.channels(), 0u);
}

TEST_F(SamplePlayerTest, DelayedStartMixesIntoTheRestOfTheBlock)
{
    ASSERT_TRUE(sp.init(1, 4));
    Sample *s = make_sample(1, 200);
    ASSERT_TRUE(sp.bind(0, s, true));
    ASSERT_TRUE(sp.play(0, 0, 0.5f, 10));

    const std::vector<float> out = block(64);
    // Output position 10 holds the first sample value, so position 63 holds the 54th: 0.5 * 54 =
    // 27.
    for (size_t i = 0; i < 64; ++i)
        EXPECT_EQ(out[i], (i < 10) ? 0.0f : 0.5f * float(1 + i - 10)) << i;
}

TEST_F(SamplePlayerTest, PlaybackEndsWithItsSampleAndFreesItsPlace)
{
    // One playback only: it must be free again for the next play.
    ASSERT_TRUE(sp.init(1, 1));
    ASSERT_TRUE(sp.bind(0, make_sample(1, 100), true));
    ASSERT_TRUE(sp.play(0, 0, 1.0f, 0));

    std::vector<float> first = block(64), second = block(64), third = block(64);
    // The 100 values fill the first block and 36 positions of the second, whose last sounding
    // value is 65 + 35 = 100; the rest is silence.
    for (size_t i = 0; i < 64; ++i)
    {
        EXPECT_EQ(first[i], float(1 + i));
        EXPECT_EQ(second[i], (i < 36) ? float(65 + i) : 0.0f) << i;
        EXPECT_EQ(third[i], 0.0f);
    }

    // The sample stays bound after its playback ends, so it can start again from the beginning,
    // now at double volume.
    ASSERT_TRUE(sp.play(0, 0, 2.0f, 0));
    EXPECT_EQ(block(4), (std::vector<float>{ 2, 4, 6, 8 }));
}

TEST_F(SamplePlayerTest, FullPoolTakesOverThePlaybackThatStartedFirst)
{
    ASSERT_TRUE(sp.init(3, 2));
    ASSERT_TRUE(sp.bind(0, make_sample(1, 100, 1000.0f), true));
    ASSERT_TRUE(sp.bind(1, make_sample(1, 100, 2000.0f), true));
    ASSERT_TRUE(sp.bind(2, make_sample(1, 100, 3000.0f), true));

    ASSERT_TRUE(sp.play(0, 0, 1.0f, 0));
    block(4);                                   // slot 0 has played 4 samples
    ASSERT_TRUE(sp.play(1, 0, 1.0f, 0));
    ASSERT_TRUE(sp.play(2, 0, 1.0f, 0));        // takes over slot 0's playback

    const std::vector<float> out = block(2);
    // Slots 1 and 2 both sound from their start. Had slot 1 been dropped instead, slot 0 would
    // have gone on at 1004 and the first sum would be 4004.
    EXPECT_EQ(out, (std::vector<float>{ 2000.0f + 3000.0f, 2001.0f + 3001.0f }));
}

TEST_F(SamplePlayerTest, OfflineMixMatchesAReferenceSum)
{
    // Random plays (channels, volumes, delays; a negative delay skips the
    // start of the sample) over random block lengths against a direct sum
    // of every playback.
    std::mt19937 rng(2024);
    const size_t total = 6000;
    ASSERT_TRUE(sp.init(4, 512));          // never exhausted here

    // Keeps a copy of each value by slot, channel and position, so the reference sum does not
    // depend on the player's own storage.
    std::vector<std::vector<std::vector<float>>> data(4);
    for (size_t slot = 0; slot < 4; ++slot)
    {
        // Gives one or two channels and lengths of 50, 361, 672 and 983. Seven more positions are
        // reserved than used, so a playback has to stop at the length and not at the capacity.
        const size_t channels = 1 + slot % 2, length = 50 + 311 * slot;
        Sample *s = new Sample();
        ASSERT_TRUE(s->init(channels, length + 7, length));
        data[slot].resize(channels);
        for (size_t c = 0; c < channels; ++c)
            for (size_t i = 0; i < length; ++i)
            {
                // The remainder is cast to int before 1000 is subtracted; in unsigned arithmetic
                // the lower half would wrap to huge values.
                const float v = float(int(rng() % 2001) - 1000) / 1000.0f;
                *s->getBuffer(c, i) = v;
                data[slot][c].push_back(v);
            }
        ASSERT_TRUE(sp.bind(slot, s, true));
    }

    struct play_t { size_t slot, channel; float volume; long start; size_t from; };
    std::vector<play_t> plays;
    // The output starts as NaN, which fails the final comparison wherever no block wrote.
    std::vector<float> src(total), out(total, NAN);
    for (float &x: src)
        x = float(int(rng() % 201) - 100) / 100.0f;

    for (size_t pos = 0; pos < total; )
    {
        for (size_t k = rng() % 3; k > 0; --k)
        {
            play_t p;
            p.slot      = rng() % 4;
            p.channel   = rng() % data[p.slot].size();
            p.volume    = float(rng() % 100) / 50.0f;
            const long delay = long(rng() % 300) - 20;
            // With pos = 100 and a delay of -20 the start is 80, so the first value heard, at
            // position 100, is number 20 of the sample.
            p.start     = long(pos) + delay;   // before pos when the delay is negative
            p.from      = pos;
            ASSERT_TRUE(sp.play(p.slot, p.channel, p.volume, delay));
            plays.push_back(p);
        }
        // The last block is cut short so that the blocks end exactly at total.
        const size_t n = std::min(size_t(1 + rng() % 200), total - pos);
        // This form adds the playbacks to an input signal; the two-argument form used by block()
        // mixes them over silence.
        sp.process(&out[pos], &src[pos], n);
        pos += n;
    }

    std::vector<double> ref(src.begin(), src.end());
    for (const play_t &p: plays)
    {
        const std::vector<float> &d = data[p.slot][p.channel];
        // Begins at the position where play() was called, not at p.start: with a negative delay
        // the earlier positions had already been output.
        for (size_t i = p.from; i < total; ++i)
        {
            const long k = long(i) - p.start;
            if ((k >= 0) && (k < long(d.size())))
                ref[i] += double(d[k]) * p.volume;
        }
    }
    for (size_t i = 0; i < total; ++i)
        ASSERT_NEAR(out[i], ref[i], 1e-4) << i;
}

TEST_F(SamplePlayerTest, RebindingCancelsTheOldSamplesPlaybacks)
{
    ASSERT_TRUE(sp.init(2, 4));
    Sample *a = make_sample(1, 100), *b = make_sample(1, 100, 500.0f);
    Sample *s = a;
    // The pointer works both ways: it passes the new sample in and comes back with the one that
    // was replaced, or null if there was none.
    ASSERT_TRUE(sp.bind(0, &s));
    EXPECT_EQ(s, nullptr);

    // The same sample again changes nothing.
    s = a;
    ASSERT_TRUE(sp.bind(0, &s));
    EXPECT_EQ(s, nullptr);
    ASSERT_TRUE(sp.play(0, 0, 1.0f, 0));
    s = a;
    ASSERT_TRUE(sp.bind(0, &s));
    // Null here tells the caller that there is nothing to delete. Getting the sample back would
    // invite deleting one that is still bound.
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(block(2), (std::vector<float>{ 1, 2 }));   // still playing

    // A new sample hands back the old one and stops its playback.
    s = b;
    ASSERT_TRUE(sp.bind(0, &s));
    // The old sample now belongs to the test again. It may be deleted because its playback has
    // been cancelled, as the silent block confirms.
    EXPECT_EQ(s, a);
    EXPECT_EQ(block(2), (std::vector<float>{ 0, 0 }));
    delete a;

    EXPECT_FALSE(sp.bind(2, &s));
    EXPECT_FALSE(sp.unbind(2, true));
    Sample *out = nullptr;
    // Passing a pointer hands the sample back to the caller, in contrast to the form with a flag.
    ASSERT_TRUE(sp.unbind(0, &out));
    EXPECT_EQ(out, b);
    delete b;
}

TEST_F(SamplePlayerTest, PlayRefusesWhatCannotBePlayed)
{
    ASSERT_TRUE(sp.init(2, 1));
    ASSERT_TRUE(sp.bind(0, make_sample(2, 10), true));
    Sample *empty = new Sample();
    ASSERT_TRUE(empty->init(1, 4, 0));
    // Binding an empty sample succeeds; it is play() that refuses it.
    ASSERT_TRUE(sp.bind(1, empty, true));

    EXPECT_FALSE(sp.play(2, 0, 1.0f, 0));   // slot out of range
    EXPECT_FALSE(sp.play(0, 2, 1.0f, 0));   // channel out of range
    EXPECT_FALSE(sp.play(1, 0, 1.0f, 0));   // empty sample
    EXPECT_TRUE(sp.play(0, 1, 1.0f, 0));
    // Channel 1 starts at 1 + 1000, which shows that the second channel was chosen.
    EXPECT_EQ(block(2), (std::vector<float>{ 1001, 1002 }));

    sp.stop();
    EXPECT_EQ(block(2), (std::vector<float>{ 0, 0 }));

    // After a failed init the player has no slots, so play() has to refuse instead of reaching for
    // one.
    SamplePlayer none;
    EXPECT_FALSE(none.init(0, 4));
    EXPECT_FALSE(none.init(4, 0));
    EXPECT_FALSE(none.play(0, 0, 1.0f, 0));
}

TEST_F(SamplePlayerTest, SharedSampleIsDeletedOnce)
{
    // Run under AddressSanitizer: a second delete or a use after free fails.
    ASSERT_TRUE(sp.init(3, 4));
    Sample *shared = make_sample(1, 50);
    // Both slots are told to delete the sample, so the player has to notice that they hold the
    // same one.
    ASSERT_TRUE(sp.bind(0, shared, true));
    ASSERT_TRUE(sp.bind(1, shared, true));

    // Replacing it in one slot must not delete it while slot 1 holds it.
    ASSERT_TRUE(sp.bind(0, make_sample(1, 50, 100.0f), true));
    // Playing from slot 1 reads the shared sample after slot 0 has let it go, which would be a use
    // after free had it been deleted.
    ASSERT_TRUE(sp.play(1, 0, 1.0f, 0));
    EXPECT_EQ(block(2), (std::vector<float>{ 1, 2 }));

    // Now slots 1 and 2 hold the shared sample and slot 0 another, so destroy(true) has three
    // slots to clear but only two samples to delete.
    ASSERT_TRUE(sp.bind(2, shared, true));
    sp.destroy(true);
}
