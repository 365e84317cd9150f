/*
 * Tests the shared descriptor table, which is built on demand: threads racing to build it must see
 * one table in the order of lv2_variants, and after a drop the pointer is null until the next
 * build. The table outlives a single test, so a test must not assume its state at the start.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <container/lv2/lv2_descriptors.h>
#include <container/lv2/lv2_variants.h>
#include <metadata/uri.h>

// The descriptor table of the library, as its entry point builds and drops it.

namespace urx
{
    namespace test
    {
        TEST(LV2Descriptors, ThreadsRacingTheFirstCallShareOneTable)
        {
            lv2_drop_descriptors();
            ASSERT_EQ(lv2_descriptors.load(), nullptr);

            // Each thread writes only its own slot, so no lock is needed; a slot stays null when
            // the build fails.
            std::vector<const LV2_Descriptor *> seen(8, nullptr);
            std::vector<std::thread> threads;
            for (size_t i = 0; i < seen.size(); ++i)
                threads.emplace_back([&seen, i]() {
                    if (lv2_gen_descriptors())
                        seen[i] = lv2_descriptors.load();
                });
            for (std::thread &t : threads)
                t.join();
            for (const LV2_Descriptor *d : seen)
                EXPECT_EQ(d, seen[0]);
            // Eight null slots would also be equal, so the shared value itself is checked too.
            ASSERT_NE(seen[0], nullptr);

            ASSERT_EQ(lv2_descriptors_count, 8u);
            for (size_t i = 0; i < lv2_descriptors_count; ++i)
                EXPECT_EQ(std::string(seen[0][i].URI), std::string(URX_LV2_PLUGIN_URI_PREFIX) + lv2_variants[i].factory->metadata->lv2_uid);
        }

        TEST(LV2Descriptors, DropIsHarmlessTwiceAndALaterCallBuildsAgain)
        {
            ASSERT_TRUE(lv2_gen_descriptors());
            lv2_drop_descriptors();
            EXPECT_EQ(lv2_descriptors.load(), nullptr);
            lv2_drop_descriptors();
            ASSERT_TRUE(lv2_gen_descriptors());
            EXPECT_NE(lv2_descriptors.load(), nullptr);
            lv2_drop_descriptors();
        }
    }
}
