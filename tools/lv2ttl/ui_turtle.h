#ifndef URX_TOOLS_LV2TTL_UI_TURTLE_H_
#define URX_TOOLS_LV2TTL_UI_TURTLE_H_

#include <container/lv2ui/lv2ui_variants.h>

#include "turtle_writer.h"

// The editor of each plug-in as hosts find it: the manifest names the UI
// with its class and binary, the plug-in's description links the UI and says
// which port values the host must pass on to it.

namespace urx
{
    namespace lv2ttl
    {
        // The prefix of the UI extension, which the other files' prefixes
        // leave out.
        void write_ui_prefix(TurtleWriter &w);

        // The manifest entry of one editor.
        void write_ui_manifest_entry(TurtleWriter &w, const lv2ui_variant_t &v, const char *binary,
                                     const char *description);

        // After the plug-in's description in the same file: the plug-in's
        // ui:ui and the editor's features and port notifications (every
        // output control and meter, out_ui and out_latency).
        void write_ui(TurtleWriter &w, const lv2ui_variant_t &v);
    }
}

#endif // URX_TOOLS_LV2TTL_UI_TURTLE_H_
