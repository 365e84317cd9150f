#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <container/jack/jack_host.h>
#include <container/jack/jack_profile.h>
#include <core/status.h>
#include <metadata/uri.h>

// The standalone program: the variant named on the command line as a JACK
// client with its editor window.

int main(int argc, char **argv)
{
    using namespace urx;

    if (argc < 2)
        return profile_plugin_not_found(nullptr);

    const plugin_metadata_t *meta = profile_find_variant(argv[1]);
    if (meta == nullptr)
        return profile_plugin_not_found(argv[1]);

    printf("Plugin name:         %s (%s)\n", meta->name, meta->description);
    printf("Plugin version:      %d.%d.%d\n",
           int((meta->version >> 16) & 0xff), int((meta->version >> 8) & 0xff), int(meta->version & 0xff));
    if (meta->lv2_uid != nullptr)
        printf("LV2 URI:             %s%s\n", URX_LV2_PLUGIN_URI_PREFIX, meta->lv2_uid);
    if (meta->vst_uid != nullptr)
        printf("VST identifier:      %s\n", meta->vst_uid);
    if (meta->ladspa_id != 0)
        printf("LADSPA identifier:   %d\n", int(meta->ladspa_id));
    fflush(stdout);

    // The identifier is the program's business; GTK gets the rest.
    const char **args = static_cast<const char **>(malloc(sizeof(char *) * size_t(argc)));
    if (args == nullptr)
        return -STATUS_NO_MEM;
    args[0] = argv[0];
    for (int i = 2; i < argc; ++i)
        args[i - 1] = argv[i];
    args[argc - 1] = nullptr;

    const int result = urx_jack_main(argv[1], argc - 1, args);
    free(args);
    return result;
}
