/*
 * Runs a writer thread against a reader on one buffer. The writer fills a slot with k, rising from
 * 1, and publishes it; the reader checks that all fields agree and that k does not fall between
 * reads.
 */
#include <core/util/triple_buffer.h>

#include <gtest/gtest.h>

#include <stddef.h>
#include <atomic>
#include <thread>

using namespace urx;

namespace
{
    // Every field holds the number of the value: a torn read mixes numbers.
    struct value_t
    {
        size_t  field[64];
    };
}

TEST(TripleBuffer, TheReaderSeesWholeValuesInOrderWhileTheWriterGoesOn)
{
    TripleBuffer<value_t> tb;
    EXPECT_EQ(0u, tb.read()->field[0]) << "value-initialised before the first publish";

    constexpr size_t VALUES = 20000;
    std::atomic<bool> done(false);
    std::thread writer([&]()
    {
        for (size_t k = 1; k <= VALUES; ++k)
        {
            value_t *v = tb.write_slot();
            for (size_t &f : v->field)
                f = k;
            tb.publish();
        }
        done.store(true);
    });

    size_t last = 0, torn = 0, backwards = 0;
    // The read limit ends the loop even if the last value does not turn up. A reader that outpaces
    // the writer can stop here too, so the final value is checked again after join().
    for (size_t reads = 0; (reads < 10 * VALUES) && (last < VALUES); ++reads)
    {
        const bool finished = done.load();
        const value_t *v = tb.read();
        const size_t k = v->field[0];
        for (size_t f : v->field)
            torn += (f != k) ? 1 : 0;
        backwards += (k < last) ? 1 : 0;
        last = k;
        // Once the writer is done, the next read finds its last value.
        if (finished)
        {
            EXPECT_EQ(VALUES, tb.read()->field[0]);
        }
    }
    writer.join();
    EXPECT_EQ(0u, torn);
    EXPECT_EQ(0u, backwards);
    EXPECT_EQ(VALUES, tb.read()->field[0]);
}
