// Writes the fixture of adapter_output_test: the output digests of the
// LADSPA and the LV2 library given, for every variant, block size and
// zone setting. Run once against a reference build:
//
//   adapter_output_record <ladspa .so> <lv2 .so> > fixtures/reference_output.txt

#include <inttypes.h>
#include <stdio.h>
#include <string>

#include <plugins/plugin_factory.h>

#include "adapter_output.h"

using namespace urx;
using namespace urx::test;

int main(int argc, char **argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: %s <ladspa library> <lv2 library>\n", argv[0]);
        return 2;
    }

    for (PluginLibraryHost::format_t format : { PluginLibraryHost::LADSPA, PluginLibraryHost::LV2 })
        for (size_t v = 0; v < plugin_factories_count; ++v)
            for (size_t block : ADAPTER_OUTPUT_BLOCKS)
                for (bool zones : { false, true })
                {
                    const plugin_metadata_t &meta = *plugin_factories[v].metadata;
                    std::string              error;
                    const char              *path = (format == PluginLibraryHost::LADSPA) ? argv[1] : argv[2];
                    const uint64_t digest = adapter_output_digest(format, path, meta, block, zones, &error);
                    if (!error.empty())
                    {
                        fprintf(stderr, "%s: %s\n", adapter_output_key(format, meta, block, zones).c_str(),
                                error.c_str());
                        return 1;
                    }
                    printf("%s %016" PRIx64 "\n", adapter_output_key(format, meta, block, zones).c_str(), digest);
                }
    return 0;
}
