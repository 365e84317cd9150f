/*
 * Exercises the containers that carry float curves from a producer to a consumer: mesh_t,
 * float_buffer_t and the base path_t. A mesh cycles from empty to filled through data() and back
 * to empty through cleanup(); the tests follow that cycle first on one thread, then between two.
 * The layout tests compare raw addresses, because rows must be aligned and lie behind the pointer
 * table of their own block. Sizes that cannot be represented must yield null.
 */
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>
#include <atomic>
#include <thread>

#include <core/float_buffer.h>
#include <core/mesh.h>
#include <core/path.h>

using namespace urx;

namespace
{
    uintptr_t addr(const void *p) { return reinterpret_cast<uintptr_t>(p); }
}

TEST(Mesh, StateCycle)
{
    mesh_t *m = mesh_t::create(2, 256, 64);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isEmpty());
    EXPECT_FALSE(m->containsData());
    EXPECT_EQ(m->buffers, 0u);
    EXPECT_EQ(m->items, 0u);

    m->data(2, 256);
    EXPECT_FALSE(m->isEmpty());
    EXPECT_TRUE(m->containsData());
    EXPECT_EQ(m->buffers, 2u);
    EXPECT_EQ(m->items, 256u);

    m->cleanup();
    EXPECT_TRUE(m->isEmpty());
    EXPECT_EQ(m->buffers, 0u);
    EXPECT_EQ(m->items, 0u);

    // A state the LV2 adapter uses for a sent mesh is neither.
    m->mesh_state.store(0);
    EXPECT_FALSE(m->isEmpty());
    EXPECT_FALSE(m->containsData());
    mesh_t::destroy(m);
}

TEST(Mesh, LayoutRoundsHeaderAndArrays)
{
    // row is the distance in bytes between neighbouring arrays: the items times 4, rounded up to
    // align. With 3 items at 16, 12 bytes become 16; with 100 items at 16, 400 is already a
    // multiple. Single-buffer cases have no neighbour, so their row is not compared.
    static const struct { size_t buffers, items, align, extra, row; } cases[] =
    {
        { 3, 100, 64, 0, 448 },     // 400 bytes round to 448
        { 1, 16,  64, 0, 64 },
        { 5, 100, 16, 0, 400 },
        { 4, 3,   16, 16, 16 },     // LV2: room for a URID per buffer
        { 2, 0,   64, 0, 0 },
    };
    for (const auto &c: cases)
    {
        mesh_t *m = mesh_t::create(c.buffers, c.items, c.align, c.extra);
        ASSERT_NE(m, nullptr);
        const uintptr_t base    = addr(m);
        // End of the pointer table plus the extra bytes. An array starting below this would
        // overlap them.
        const uintptr_t header  = addr(&m->arrays[c.buffers]) + c.extra;
        for (size_t i = 0; i < c.buffers; ++i)
        {
            const uintptr_t a = addr(m->arrays[i]);
            EXPECT_EQ((a - base) % c.align, 0u) << i;
            EXPECT_GE(a, header);
            if (i > 0)
            {
                EXPECT_EQ(a - addr(m->arrays[i - 1]), c.row);
            }
        }
        // Every array is writable in full (ASan checks the block's end).
        for (size_t i = 0; i < c.buffers; ++i)
            memset(m->arrays[i], 0, c.items * sizeof(float));
        mesh_t::destroy(m);
    }
    mesh_t::destroy(nullptr);
}

TEST(Mesh, RefusesImpossibleSizes)
{
    EXPECT_EQ(mesh_t::create(SIZE_MAX / 4, 16, 64), nullptr);
    EXPECT_EQ(mesh_t::create(4, SIZE_MAX / 2, 64), nullptr);
    EXPECT_EQ(mesh_t::create(1, 16, 48), nullptr);     // not a power of two
    // 1 is a power of two and still refused, so a power-of-two test alone is not enough.
    EXPECT_EQ(mesh_t::create(1, 16, 1), nullptr);
}

// One writer fills and publishes, one reader copies and releases; the
// reader must never see a partly written curve.
TEST(Mesh, HandOffBetweenThreads)
{
    constexpr size_t ITEMS = 512;
    constexpr int ROUNDS = 2000;
    mesh_t *m = mesh_t::create(2, ITEMS, 64);
    ASSERT_NE(m, nullptr);

    std::atomic<bool> bad(false);
    std::thread reader([&] {
        float copy[ITEMS];
        int seen = 0;
        while (seen < ROUNDS)
        {
            if (!m->containsData())
            {
                std::this_thread::yield();
                continue;
            }
            const size_t n = m->items;
            // The writer fills array 1 last, so a mesh published too early would most likely show
            // here.
            memcpy(copy, m->arrays[1], n * sizeof(float));
            for (size_t i = 1; i < n; ++i)
                if (copy[i] != copy[0])
                    bad = true;
            if ((m->buffers != 2) || (n != ITEMS))
                bad = true;
            // Must come last: once the mesh is empty the writer may refill it, so the copy and the
            // size checks have to be done by then.
            m->cleanup();
            ++seen;
        }
    });

    // r advances only after a publish, not after a yield. Both sides thus count the same 2000
    // hand-offs, and a lost one would leave the reader waiting.
    for (int r = 0; r < ROUNDS; )
    {
        if (!m->isEmpty())
        {
            std::this_thread::yield();
            continue;
        }
        for (size_t b = 0; b < 2; ++b)
            for (size_t i = 0; i < ITEMS; ++i)
                m->arrays[b][i] = float(r);
        m->data(2, ITEMS);
        ++r;
    }
    reader.join();
    EXPECT_FALSE(bad);
    mesh_t::destroy(m);
}

TEST(FloatBuffer, RowsAligned)
{
    float_buffer_t *b = float_buffer_t::create(2, 10);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->lines, 2u);
    EXPECT_EQ(b->items, 10u);
    EXPECT_EQ(addr(b->v[0]) % 64, 0u);
    // 10 floats take 40 bytes, which round up to one 64-byte row.
    EXPECT_EQ(addr(b->v[1]) - addr(b->v[0]), 64u);
    EXPECT_GE(addr(b->v[0]), addr(&b->v[2]));
    b->detroy();

    // Many shapes: every row aligned and writable in full.
    for (size_t lines: { 1u, 3u, 7u, 17u })
        for (size_t items: { 0u, 1u, 15u, 16u, 17u, 100u })
        {
            float_buffer_t *x = float_buffer_t::create(lines, items);
            ASSERT_NE(x, nullptr);
            for (size_t i = 0; i < lines; ++i)
            {
                EXPECT_EQ(addr(x->v[i]) % 64, 0u);
                for (size_t j = 0; j < items; ++j)
                    x->v[i][j] = 1.0f;
            }
            x->detroy();
        }
}

TEST(FloatBuffer, ResizeKeepsSameShape)
{
    float_buffer_t *b = float_buffer_t::reuse(nullptr, 3, 8);
    ASSERT_NE(b, nullptr);
    // Marks the last float of the last row, to show that a resize to the same shape keeps the
    // content.
    b->v[2][7] = 42.0f;
    float_buffer_t *same = b->resize(3, 8);
    ASSERT_EQ(same, b);
    EXPECT_EQ(same->v[2][7], 42.0f);

    // Another shape may come back in another block, so only the returned pointer is used from here
    // on.
    b = float_buffer_t::reuse(same, 4, 8);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->lines, 4u);
    EXPECT_EQ(b->items, 8u);
    b = b->resize(4, 16);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->items, 16u);
    b->detroy();
}

TEST(FloatBuffer, RefusesOverflowingShapes)
{
    EXPECT_EQ(float_buffer_t::create(SIZE_MAX / 4, 16), nullptr);
    EXPECT_EQ(float_buffer_t::create(2, SIZE_MAX / 2), nullptr);
    // Each factor is small enough on its own; it is the product of lines and items that overflows.
    EXPECT_EQ(float_buffer_t::create(SIZE_MAX / 128, SIZE_MAX / 128), nullptr);

    // A failed resize frees the old buffer and yields null.
    float_buffer_t *b = float_buffer_t::create(2, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->resize(SIZE_MAX / 4, 16), nullptr);
}

TEST(Path, BaseHasNothingPending)
{
    path_t p;
    p.init();
    EXPECT_FALSE(p.pending());
    EXPECT_FALSE(p.accepted());
    EXPECT_STREQ(p.get_path(), "");
    // With no path pending, accepting and committing must leave the state unchanged.
    p.accept();
    p.commit();
    EXPECT_FALSE(p.accepted());
}
