/*
 * Loads the recorded digests into a map, recomputes each one through the library under test and
 * compares the two as hexadecimal text. The test runs once per library format, and each run looks
 * up only its own half of the map. Both sides build their keys with adapter_output_key, so a
 * change to that format needs a newly recorded fixture.
 */
#include <inttypes.h>
#include <stdio.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <plugins/plugin_factory.h>

#include "adapter_output.h"

// The built LADSPA and LV2 libraries put out, sample for sample, what the
// reference build recorded in the fixture (adapter_output_record made it):
// audio, meters and, through LV2, what an editor reads, at every block size.

namespace urx
{
    namespace test
    {
        namespace
        {
            std::map<std::string, std::string> reference()
            {
                std::map<std::string, std::string> digests;
                std::ifstream                      in(URX_OUTPUT_FIXTURE);
                std::string                        line;
                while (std::getline(in, line))
                {
                    // The key itself contains spaces, so the split is at the last one: "lv2 x 64
                    // zones 00ab" gives "lv2 x 64 zones" and "00ab". A file that cannot be opened
                    // gives an empty map, which the size check in the test catches.
                    const size_t space = line.rfind(' ');
                    if (space != std::string::npos)
                        digests[line.substr(0, space)] = line.substr(space + 1);
                }
                return digests;
            }

            std::string hex(uint64_t v)
            {
                // Sixteen digits and the terminating zero.
                char buf[17];
                snprintf(buf, sizeof(buf), "%016" PRIx64, v);
                return buf;
            }

            class AdapterOutput: public ::testing::TestWithParam<PluginLibraryHost::format_t>
            {
            };
        }

        TEST_P(AdapterOutput, MatchesTheReferenceAtEveryBlockSize)
        {
            const std::map<std::string, std::string> digests = reference();
            // Two formats, five block sizes and two zone settings make 20 entries per variant. The
            // 5 has to follow the length of ADAPTER_OUTPUT_BLOCKS.
            ASSERT_EQ(digests.size(), 2 * plugin_factories_count * 5 * 2) << URX_OUTPUT_FIXTURE;

            const PluginLibraryHost::format_t format = GetParam();
            const char *path = (format == PluginLibraryHost::LADSPA) ? URX_LADSPA_LIBRARY : URX_LV2_LIBRARY;
            for (size_t v = 0; v < plugin_factories_count; ++v)
                for (size_t block : ADAPTER_OUTPUT_BLOCKS)
                    for (bool zones : { false, true })
                    {
                        const plugin_metadata_t &meta = *plugin_factories[v].metadata;
                        const std::string        key  = adapter_output_key(format, meta, block, zones);
                        std::string              error;
                        const uint64_t digest = adapter_output_digest(format, path, meta, block, zones, &error);
                        ASSERT_EQ(error, "") << key;
                        auto it = digests.find(key);
                        ASSERT_NE(it, digests.end()) << key;
                        // Not fatal, so one run lists all the keys that differ.
                        EXPECT_EQ(hex(digest), it->second) << key;
                    }
        }

        INSTANTIATE_TEST_SUITE_P(Libraries, AdapterOutput,
                                 ::testing::Values(PluginLibraryHost::LADSPA, PluginLibraryHost::LV2),
                                 [](const ::testing::TestParamInfo<PluginLibraryHost::format_t> &info) {
                                     // GoogleTest appends this to the test name and accepts only
                                     // letters, digits and underscores.
                                     return std::string((info.param == PluginLibraryHost::LADSPA) ? "Ladspa" : "Lv2");
                                 });
    }
}
