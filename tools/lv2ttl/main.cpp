#include <stdio.h>
#include <string>

#include <container/lv2/lv2_variants.h>
#include <container/lv2ui/lv2ui_variants.h>

#include "plugin_turtle.h"
#include "turtle_writer.h"
#include "ui_turtle.h"

// Build tool: writes the Turtle of the LV2 bundle from the variants' metadata
// into the bundle folder, so the descriptions can never disagree with what the
// library does.
//   urx_lv2ttl <bundle folder> <library file name> [<UI library file name>]
// With the UI library each plug-in gets its editor (same variant order).

namespace
{
    bool write_description(const std::string &dir, const urx::lv2_variant_t &v, const urx::lv2ui_variant_t *ui,
                           const std::string &file)
    {
        urx::lv2ttl::TurtleWriter w;
        if (!w.open((dir + "/" + file).c_str()))
            return false;
        urx::lv2ttl::write_prefixes(w);
        const bool ok = urx::lv2ttl::write_plugin(w, v);
        if ((ok) && (ui != nullptr))
            urx::lv2ttl::write_ui(w, *ui);
        return w.close() && ok;
    }
}

int main(int argc, char **argv)
{
    if ((argc != 3) && (argc != 4))
    {
        fprintf(stderr, "[ERR] Usage: %s <bundle folder> <library file name> [<UI library file name>]\n", argv[0]);
        return 2;
    }
    const std::string dir       = argv[1];
    const char       *binary    = argv[2];
    const char       *ui_binary = (argc == 4) ? argv[3] : nullptr;
    if ((ui_binary != nullptr) && (urx::lv2ui_variants_count != urx::lv2_variants_count))
    {
        fprintf(stderr, "[ERR] %zu editors for %zu plug-ins\n", urx::lv2ui_variants_count, urx::lv2_variants_count);
        return 1;
    }

    urx::lv2ttl::TurtleWriter manifest;
    if (!manifest.open((dir + "/manifest.ttl").c_str()))
        return 1;
    urx::lv2ttl::write_prefixes(manifest);
    if (ui_binary != nullptr)
        urx::lv2ttl::write_ui_prefix(manifest);

    bool ok = true;
    for (size_t i = 0; i < urx::lv2_variants_count; ++i)
    {
        const urx::lv2_variant_t   &v    = urx::lv2_variants[i];
        const std::string           file = std::string(v.factory->metadata->lv2_uid) + ".ttl";
        const urx::lv2ui_variant_t *ui   = (ui_binary != nullptr) ? &urx::lv2ui_variants[i] : nullptr;
        urx::lv2ttl::write_manifest_entry(manifest, v, binary, file.c_str());
        if (ui != nullptr)
            urx::lv2ttl::write_ui_manifest_entry(manifest, *ui, ui_binary, file.c_str());
        ok = write_description(dir, v, ui, file) && ok;
    }
    ok = manifest.close() && ok;
    return ok ? 0 : 1;
}
