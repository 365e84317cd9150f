// Shows the editor of one variant as the toolkit builds it, for people and
// for screenshots. Not installed.
//
//   urx-gtk2-layout-viewer --list
//   urx-gtk2-layout-viewer [--screenshot <file.png>] <variant>
//
// The variant is its LV2 identifier (dyna_processor_mono, ...). With
// --screenshot the window is saved once it is drawn and the program ends;
// otherwise it runs until the window is closed. The editor reads and
// writes the global configuration file under $HOME as the plug-ins do.
#include <stdio.h>
#include <string.h>
#include <string>
#include <gtk/gtk.h>
#include <dsp/dsp.h>
#include <ui/gtk2/support/gtk2_editor.h>
#include <ui/gtk2/support/gui.h>
#include <ui/gtk2/support/variants.h>

using namespace urx;
using namespace urx::test;

static void usage(FILE *out)
{
    fprintf(out, "Usage: urx-gtk2-layout-viewer [--screenshot <file.png>] <variant>\n"
                 "       urx-gtk2-layout-viewer --list\n");
}

static void window_destroyed(GtkWidget *, gpointer data)
{
    // The editor must not destroy the window a second time.
    static_cast<Gtk2Editor *>(data)->window = nullptr;
    gtk_main_quit();
}

int main(int argc, char **argv)
{
    const char *screenshot  = nullptr;
    const char *id          = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--list") == 0)
        {
            for (size_t v = 0; v < variant_count(); ++v)
                printf("%s\n", variant(v)->lv2_uid);
            return 0;
        }
        if ((strcmp(argv[i], "--screenshot") == 0) && (i + 1 < argc))
            screenshot = argv[++i];
        else if ((strcmp(argv[i], "--help") == 0) || (strcmp(argv[i], "-h") == 0))
        {
            usage(stdout);
            return 0;
        }
        else if ((argv[i][0] != '-') && (id == nullptr))
            id = argv[i];
        else
        {
            usage(stderr);
            return 2;
        }
    }

    if (id == nullptr)
    {
        usage(stderr);
        return 2;
    }
    const plugin_metadata_t *meta = find_variant(id);
    if (meta == nullptr)
    {
        fprintf(stderr, "[ERR] Unknown variant: %s (see --list)\n", id);
        return 2;
    }
    if (!gtk_init_check(&argc, &argv))
    {
        fprintf(stderr, "[ERR] Could not open the display\n");
        return 1;
    }
    dsp::init();

    int result = 0;
    {
        Gtk2Editor ed(meta, true);
        if (ed.factory->root_widget() == nullptr)
        {
            fprintf(stderr, "[ERR] The layout of %s built no window\n", id);
            return 1;
        }
        GtkWidget *window = ed.show();
        gtk_window_set_title(GTK_WINDOW(window), meta->name);

        if (screenshot != nullptr)
        {
            pump_events();
            Snapshot shot(window);
            if (!shot.save_to(screenshot))
            {
                fprintf(stderr, "[ERR] Could not save the screenshot %s\n", screenshot);
                result = 1;
            }
        }
        else
        {
            g_signal_connect(window, "destroy", G_CALLBACK(window_destroyed), &ed);
            gtk_main();
        }
    }
    return result;
}
