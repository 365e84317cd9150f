#ifndef URX_TESTS_CONTAINER_OUTPUT_ADAPTER_OUTPUT_H_
#define URX_TESTS_CONTAINER_OUTPUT_ADAPTER_OUTPUT_H_

#include <stddef.h>
#include <stdint.h>
#include <string>

#include <metadata/plugin_metadata.h>

#include "support/plugin_library_host.h"

// What the built libraries put out for one fixed programme, reduced to a
// 64-bit FNV-1a digest of the bits of every output sample, every output
// control and meter value after each run and, for LV2 with an editor
// connected, every byte of out_ui after each run (the meter values and the
// graphs an editor reads). The programme: a tone whose level swings between
// -40 and -6 dBFS, four dots, two ratios and RMS detection, then after a
// third of it a doubled input gain and an out-of-range reactivity, after two
// thirds the feed-back sidechain; with zones, every attack and release zone
// enabled. The digests of a reference build are the fixture the test
// compares ours with, bit for bit.

namespace urx
{
    namespace test
    {
        constexpr size_t ADAPTER_OUTPUT_BLOCKS[] = { 16, 64, 256, 1024, 4096 };

        // The digest of the variant's output through the library at path,
        // in blocks of block frames; 0 with error set when no instance
        // could be made.
        uint64_t adapter_output_digest(PluginLibraryHost::format_t format, const char *path,
                                       const plugin_metadata_t &meta, size_t block, bool zones,
                                       std::string *error);

        // "<format> <variant> <block> <zones|plain>": the key of a digest in
        // the fixture.
        std::string adapter_output_key(PluginLibraryHost::format_t format, const plugin_metadata_t &meta,
                                       size_t block, bool zones);
    }
}

#endif // URX_TESTS_CONTAINER_OUTPUT_ADAPTER_OUTPUT_H_
