/*
 * Tests a buffer of floats that takes items at its tail and gives them up at its head inside one
 * fixed array. The live items lie contiguously between head() and tail(0), and the contents()
 * helper copies that range so a test can compare the whole window after an operation. When the
 * tail reaches the end of the array, the live items move back to the start, which several tests
 * provoke with chosen counts. A random run against a std::deque covers mixed sequences, and other
 * tests cover the state without storage, resizing, copying and writing in place through reserve()
 * or room().
 */
#include <core/util/shift_buffer.h>

#include <dsp/dsp.h>

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

using namespace urx;

namespace
{
    class ShiftBufferTest: public ::testing::Test
    {
        protected:
            // Google Test calls this once before the first test of the suite, so dsp is
            // initialised before any buffer is used.
            static void SetUpTestSuite() { dsp::init(); }

            // tail(0) points one past the newest item, so the distance from head() is the number
            // of live items. Without storage head() is null and the count is 0.
            static size_t live(ShiftBuffer &b)
            {
                return (b.head() != nullptr) ? size_t(b.tail(0) - b.head()) : 0;
            }

            // A buffer without storage and one that is merely empty both give an empty vector;
            // tests that care about the difference check head() for null.
            static std::vector<float> contents(ShiftBuffer &b)
            {
                const float *h = b.head();
                return (h != nullptr) ? std::vector<float>(h, h + live(b)) : std::vector<float>();
            }

            // Consecutive values make a lost, doubled or misplaced item visible in a comparison.
            static std::vector<float> seq(float from, size_t n)
            {
                std::vector<float> v(n);
                for (size_t i = 0; i < n; ++i)
                    v[i] = from + float(i);
                return v;
            }
    };
}

// The capacity is rounded up to a multiple of 16, so 100 becomes 112. The gap counts as live
// items, which leaves 112 - 20 = 92 free. A null source still takes up room and returns the number
// that fitted.
TEST_F(ShiftBufferTest, InitRoundsCapacityAndZeroesTheGap)
{
    ShiftBuffer b;
    ASSERT_TRUE(b.init(100, 20));
    EXPECT_EQ(std::vector<float>(20, 0.0f), contents(b));
    // 112 floats of storage: 92 more items fit.
    EXPECT_EQ(92u, b.append(nullptr, 1000));
    EXPECT_EQ(0u, b.append(nullptr, 1));

    ShiftBuffer c;
    // A gap larger than the requested size is refused, and a buffer that had no storage stays
    // without it.
    EXPECT_FALSE(c.init(10, 20));
    EXPECT_EQ(nullptr, c.head());
    EXPECT_TRUE(c.init(100, 20));
    EXPECT_FALSE(c.init(10, 20));
    EXPECT_EQ(20u, live(c));        // a refused init changes nothing
}

TEST_F(ShiftBufferTest, InitWithTheSameCapacityReusesTheArray)
{
    ShiftBuffer b;
    ASSERT_TRUE(b.init(100, 20));
    const float *first = b.head();
    const std::vector<float> data = seq(1.0f, 92);
    ASSERT_EQ(92u, b.append(data.data(), data.size()));

    // 112 is what the earlier 100 was rounded to, so the array can stay.
    ASSERT_TRUE(b.init(112, 10));
    EXPECT_EQ(first, b.head());
    EXPECT_EQ(std::vector<float>(10, 0.0f), contents(b));
    // Only the gap is re-zeroed: the old items behind it are still there.
    EXPECT_EQ(data[0], b.head()[20]);
}

TEST_F(ShiftBufferTest, AppendCompactsOnlyWhenTheEndIsReached)
{
    ShiftBuffer b;
    ASSERT_TRUE(b.init(112, 20));
    const std::vector<float> data = seq(1.0f, 100);
    EXPECT_EQ(92u, b.append(data.data(), 100));
    // Drops the 20 zeros of the gap and the first 30 data items, leaving 62 live items whose tail
    // is at the end of the array.
    EXPECT_EQ(50u, b.shift(50));

    const float *before = b.head();
    const std::vector<float> more = seq(1000.0f, 40);
    // 62 + 40 = 102 items fit into 112, but none fit behind the tail, so the live ones have to
    // move first.
    EXPECT_EQ(40u, b.append(more.data(), 40));
    EXPECT_NE(before, b.head());        // the live items moved to the start

    std::vector<float> expect(data.begin() + 30, data.begin() + 92);
    expect.insert(expect.end(), more.begin(), more.end());
    EXPECT_EQ(expect, contents(b));
}

TEST_F(ShiftBufferTest, SingleItems)
{
    ShiftBuffer b;
    ASSERT_TRUE(b.init(16, 0));
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(b.append(float(i)));
    EXPECT_FALSE(b.append(99.0f));
    EXPECT_EQ(seq(0.0f, 16), contents(b));

    // This 0.0f is the first item appended, not the value an empty buffer returns.
    EXPECT_EQ(0.0f, b.shift());
    EXPECT_TRUE(b.append(16.0f));       // compacts into the freed slot
    EXPECT_EQ(seq(1.0f, 16), contents(b));

    std::vector<float> out(20, -1.0f);
    // Asks for 20 items with 16 live: the count is cut, and the rest of the output stays
    // untouched.
    EXPECT_EQ(16u, b.shift(out.data(), 20));
    EXPECT_EQ(seq(1.0f, 16), std::vector<float>(out.begin(), out.begin() + 16));
    EXPECT_EQ(-1.0f, out[16]);
    EXPECT_EQ(0.0f, b.shift());         // empty
}

TEST_F(ShiftBufferTest, ShiftIsLimitedToTheLiveItems)
{
    ShiftBuffer b;
    ASSERT_TRUE(b.init(16, 0));
    const float v[] = { 1.0f, 2.0f, 3.0f };
    ASSERT_EQ(3u, b.append(v, 3));
    EXPECT_EQ(3u, b.shift(10));
    EXPECT_EQ(0u, live(b));
}

TEST_F(ShiftBufferTest, TailAndLast)
{
    ShiftBuffer b;
    ASSERT_TRUE(b.init(16, 0));
    const float v[] = { 1.0f, 2.0f, 3.0f };
    ASSERT_EQ(3u, b.append(v, 3));

    // last() counts from 1 at the newest item; 0 and counts beyond the live items give 0.0f.
    EXPECT_EQ(3.0f, b.last(1));
    EXPECT_EQ(1.0f, b.last(3));
    EXPECT_EQ(0.0f, b.last(4));
    EXPECT_EQ(0.0f, b.last(0));
    ASSERT_NE(nullptr, b.tail(2));
    EXPECT_EQ(2.0f, *b.tail(2));
    // tail(k) may reach back as far as the head, and one step further gives null.
    EXPECT_EQ(b.head(), b.tail(3));
    EXPECT_EQ(nullptr, b.tail(4));

    b.fill(7.0f);
    EXPECT_EQ(std::vector<float>(3, 7.0f), contents(b));
}

TEST_F(ShiftBufferTest, WithoutStorageEverythingIsEmpty)
{
    ShiftBuffer b;
    const float v = 1.0f;
    float out = 5.0f;
    EXPECT_EQ(0u, b.append(&v, 1));
    EXPECT_FALSE(b.append(1.0f));
    EXPECT_EQ(0u, b.shift(&out, 1));
    EXPECT_EQ(5.0f, out);
    EXPECT_EQ(0u, b.shift(1));
    EXPECT_EQ(0.0f, b.shift());
    EXPECT_EQ(nullptr, b.head());
    EXPECT_EQ(nullptr, b.tail(0));
    EXPECT_EQ(0.0f, b.last(1));
    // Has nothing to write to here and just has to return.
    b.fill(1.0f);

    ASSERT_TRUE(b.init(32, 4));
    // After destroy() the buffer behaves like one that was never initialised.
    b.destroy();
    EXPECT_EQ(nullptr, b.head());
    EXPECT_EQ(0u, b.append(&v, 1));
}

TEST_F(ShiftBufferTest, ResizeKeepsTheNewestItems)
{
    // gap is the length of the window after the resize; shifted is the number of items dropped
    // beforehand, which sets how far into the storage the live items start.
    struct row_t { size_t size; size_t gap; size_t shifted; };
    const row_t rows[] = {
        {  64,  4,  0 },    // smaller window, same storage
        {  64, 12,  0 },    // larger window, same storage, items moved up first
        {  64, 12, 30 },    // larger window, same storage, room in front
        {  64, 40, 10 },    // larger window, same storage, partly moved
        { 200,  4,  0 },    // smaller window, new storage
        { 200, 50, 20 },    // larger window, new storage
        {  64,  8,  0 },    // unchanged window
    };

    for (const row_t &r : rows)
    {
        ShiftBuffer b;
        ASSERT_TRUE(b.init(64, 0));
        // Appending shifted extra items and dropping them again leaves 8 live items at offset
        // shifted in each row.
        const std::vector<float> data = seq(1.0f, 8 + r.shifted);
        ASSERT_EQ(data.size(), b.append(data.data(), data.size()));
        ASSERT_EQ(r.shifted, b.shift(r.shifted));
        const std::vector<float> old = contents(b);   // 8 items

        ASSERT_TRUE(b.resize(r.size, r.gap)) << r.size << "/" << r.gap;
        std::vector<float> expect;
        if (r.gap > old.size())
        {
            // A window longer than the old one gets zeros in front: for a gap of 12, four zeros
            // and then the 8 old items.
            expect.assign(r.gap - old.size(), 0.0f);
            expect.insert(expect.end(), old.begin(), old.end());
        }
        else
            expect.assign(old.end() - r.gap, old.end());
        EXPECT_EQ(expect, contents(b)) << r.size << "/" << r.gap << "/" << r.shifted;

        // The storage holds the rounded size: exactly that many items fit.
        const size_t cap = (r.size + 15) / 16 * 16;
        // For size 200 and gap 50 the storage is 208 floats, so 158 more fit.
        EXPECT_EQ(cap - r.gap, b.append(nullptr, 1000));
    }

    ShiftBuffer empty;
    // A buffer without storage can be resized directly and then starts as a gap of zeros.
    EXPECT_TRUE(empty.resize(20, 5));
    EXPECT_EQ(std::vector<float>(5, 0.0f), contents(empty));
    EXPECT_FALSE(empty.resize(4, 5));
}

TEST_F(ShiftBufferTest, CopyTakesTheNewestItemsOfTheShorterWindow)
{
    ShiftBuffer a, b;
    ASSERT_TRUE(a.init(32, 0));
    ASSERT_TRUE(b.init(32, 0));
    const std::vector<float> va = seq(1.0f, 5), vb = seq(100.0f, 3);
    a.append(va.data(), va.size());
    b.append(vb.data(), vb.size());

    // Neither length changes. The three items of b overwrite the newest three of a, and the two
    // older ones stay.
    a.copy(&b);
    const std::vector<float> expect = { 1.0f, 2.0f, 100.0f, 101.0f, 102.0f };
    EXPECT_EQ(expect, contents(a));

    b.copy(&a);
    EXPECT_EQ(std::vector<float>({ 100.0f, 101.0f, 102.0f }), contents(b));
}

TEST_F(ShiftBufferTest, RandomOperationsMatchABoundedQueue)
{
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> op(0, 5), len(0, 70);
    ShiftBuffer b;
    ASSERT_TRUE(b.init(150, 10));      // capacity 160
    std::deque<float> ref(10, 0.0f);
    const size_t cap = 160;
    // Grows by at most 70 a step, so it stays far below 2^24 and each value is exact and distinct
    // as a float.
    float next = 1.0f;

    for (int step = 0; step < 5000; ++step)
    {
        const size_t n = size_t(len(rng));
        switch (op(rng))
        {
            case 0:
            case 1:
            {
                std::vector<float> data = seq(next, n);
                const size_t expect = std::min(n, cap - ref.size());
                ASSERT_EQ(expect, b.append(data.data(), n));
                ref.insert(ref.end(), data.begin(), data.begin() + expect);
                // Advances by n even when some items were refused, so later values are not
                // repeated.
                next += float(n);
                break;
            }
            case 2:
            {
                const bool room = ref.size() < cap;
                ASSERT_EQ(room, b.append(next));
                if (room)
                    ref.push_back(next);
                next += 1.0f;
                break;
            }
            case 3:
            {
                std::vector<float> out(n);
                const size_t expect = std::min(n, ref.size());
                ASSERT_EQ(expect, b.shift(out.data(), n));
                for (size_t i = 0; i < expect; ++i)
                {
                    ASSERT_EQ(ref.front(), out[i]);
                    ref.pop_front();
                }
                break;
            }
            case 4:
            {
                const float expect = ref.empty() ? 0.0f : ref.front();
                ASSERT_EQ(expect, b.shift());
                if (!ref.empty())
                    ref.pop_front();
                break;
            }
            default:
            {
                // The modulus allows 0 and one more than the live count, the two arguments for
                // which last() returns 0.0f.
                const size_t k = n % (ref.size() + 2);
                const float expect = ((k == 0) || (k > ref.size())) ? 0.0f : ref[ref.size() - k];
                ASSERT_EQ(expect, b.last(k));
                break;
            }
        }
        ASSERT_EQ(std::vector<float>(ref.begin(), ref.end()), contents(b)) << "step " << step;
    }
}

TEST_F(ShiftBufferTest, ReserveMovesTheLiveItemsOnlyWhenTheEndIsReached)
{
    ShiftBuffer b;
    ASSERT_TRUE(b.init(112, 20));
    const std::vector<float> data = seq(1.0f, 80);
    ASSERT_EQ(80u, b.append(data.data(), 80));
    // Drops the 20 zeros and 70 data items: 10 live items remain at offsets 90 to 99, with 12 free
    // floats behind them.
    ASSERT_EQ(90u, b.shift(90));
    EXPECT_EQ(b.tail(0), b.reserve(12));        // fits behind the live items
    EXPECT_EQ(b.tail(0), b.room(12));
    EXPECT_EQ(nullptr, b.room(13));             // only where they would move

    // Pointers from earlier head(), tail() or room() calls are stale after such a move. The new
    // items are written through the returned pointer and join the window with extend().
    float *room = b.reserve(20);                // moves them to the start
    ASSERT_NE(nullptr, room);
    EXPECT_EQ(b.tail(0), room);
    for (size_t i = 0; i < 20; ++i)
        room[i] = 500.0f + float(i);
    b.extend(20);
    std::vector<float> expect(data.begin() + 70, data.end());
    const std::vector<float> added = seq(500.0f, 20);
    expect.insert(expect.end(), added.begin(), added.end());
    EXPECT_EQ(expect, contents(b));

    EXPECT_EQ(nullptr, b.reserve(83));          // 112 - 30 live items
    EXPECT_NE(nullptr, b.reserve(82));

    // A window that takes as many items as it drops keeps its length.
    float *w = b.room(5);
    ASSERT_NE(nullptr, w);
    for (size_t i = 0; i < 5; ++i)
        w[i] = 900.0f + float(i);
    // Takes in the five floats just written and drops the five oldest, so the length stays 30.
    b.slide(5);
    expect.erase(expect.begin(), expect.begin() + 5);
    const std::vector<float> slid = seq(900.0f, 5);
    expect.insert(expect.end(), slid.begin(), slid.end());
    EXPECT_EQ(expect, contents(b));

    ShiftBuffer empty;
    EXPECT_EQ(nullptr, empty.reserve(1));
    EXPECT_EQ(nullptr, empty.room(1));
}
