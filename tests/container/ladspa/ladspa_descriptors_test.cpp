#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <container/ladspa/ladspa_descriptors.h>

// The descriptor table of the library, as its entry point builds and drops it.

namespace urx
{
    namespace test
    {
        // What the exported entry point returns for index.
        const LADSPA_Descriptor *entry(unsigned long index)
        {
            if (!ladspa_gen_descriptors())
                return nullptr;
            LADSPA_Descriptor *table = ladspa_descriptors.load();
            return (index < ladspa_descriptors_count.load()) ? &table[index] : nullptr;
        }

        TEST(LADSPADescriptors, ThreadsRacingTheFirstCallShareOneTable)
        {
            ladspa_drop_descriptors();
            ASSERT_EQ(ladspa_descriptors.load(), nullptr);

            std::vector<const LADSPA_Descriptor *> seen(8, nullptr);
            std::vector<std::thread> threads;
            for (size_t i = 0; i < seen.size(); ++i)
                threads.emplace_back([&seen, i]() { seen[i] = entry(0); });
            for (std::thread &t : threads)
                t.join();
            ASSERT_NE(seen[0], nullptr);
            for (const LADSPA_Descriptor *d : seen)
                EXPECT_EQ(d, seen[0]);
            EXPECT_EQ(seen[0], ladspa_descriptors.load());
            EXPECT_EQ(ladspa_descriptors_count.load(), 8u);
        }

        TEST(LADSPADescriptors, ALaterCallAfterADropBuildsTheTableAgain)
        {
            const LADSPA_Descriptor *first = entry(7);
            ASSERT_NE(first, nullptr);
            const unsigned long id = first->UniqueID;

            // The host unloads nothing, but the table went (a finaliser of
            // a second copy, or a host that calls it itself).
            ladspa_drop_descriptors();
            EXPECT_EQ(ladspa_descriptors.load(), nullptr);
            EXPECT_EQ(ladspa_descriptors_count.load(), 0u);
            ladspa_drop_descriptors();

            const LADSPA_Descriptor *again = entry(7);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->UniqueID, id);
            EXPECT_EQ(entry(8), nullptr);
            ladspa_drop_descriptors();
        }
    }
}
