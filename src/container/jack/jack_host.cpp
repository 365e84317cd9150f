/*
 * Runs a plugin as a standalone JACK client with a GTK window. urx_jack_main finds the factory by
 * id and creates the plugin, jack_plugin_main sets up the toolkit, the editor and the wrapper, and
 * execute_ui stays in the GTK main loop until the window is destroyed. Teardown then goes back
 * through the same levels.
 */
#include <container/jack/jack_host.h>

#include <new>
#include <stdio.h>
#include <string.h>

#include <container/jack/jack_ui_sync.h>
#include <dsp/dsp.h>
#include <plugins/plugin_factory.h>
#include <ui/gtk2/gtk2_widget_factory.h>
#include <ui/plugin_ui.h>

namespace urx
{
    namespace
    {
        constexpr size_t TITLE_SIZE      = 1024;
        constexpr int    WINDOW_WIDTH    = 500;
        constexpr int    WINDOW_HEIGHT   = 300;
        const char       RESOURCE_PATH[] = "./res";
    }

    // Makes gtk_main in execute_ui return, which starts the teardown.
    void jack_ui_window_destroy(GtkWidget *, void *)
    {
        gtk_main_quit();
    }

    status_t execute_ui(const plugin_metadata_t *meta, JACKWrapper *wrapper, void *root)
    {
        char        title[TITLE_SIZE];
        const char *id = wrapper->client_id();
        // A longer title is cut to 1023 characters plus the terminating NUL.
        snprintf(title, sizeof(title), "URX %s - %s (Client ID: %s)",
                 meta->description, meta->name, (id != nullptr) ? id : "");

        GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        if (window == nullptr)
            return STATUS_NO_MEM;

        // The timer callback gets a pointer to this local, so the timer has to be removed before
        // the function returns.
        ui_timer_state state = { wrapper, window, false, 0 };
        // The interval is in whole milliseconds, rounded down by the integer division.
        const guint    timer = g_timeout_add(1000 / MESH_REFRESH_RATE, jack_ui_synchronize, &state);

        gtk_window_set_title(GTK_WINDOW(window), title);
        gtk_window_set_default_size(GTK_WINDOW(window), WINDOW_WIDTH, WINDOW_HEIGHT);
        gtk_container_set_border_width(GTK_CONTAINER(window), 0);
        if (root != nullptr)
            gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(root));

        g_signal_connect(window, "destroy", G_CALLBACK(jack_ui_window_destroy), nullptr);
        gtk_widget_show_all(window);
        gtk_main();

        g_source_remove(timer);
        return STATUS_OK;
    }

    // Calls the plugin's destroy() on every path, even without metadata or after a failed start;
    // deleting the object is left to urx_jack_main.
    status_t jack_plugin_main(plugin_t *plugin, int argc, const char **argv)
    {
        status_t                 status = STATUS_OK;
        const plugin_metadata_t *meta   = plugin->get_metadata();
        if (meta == nullptr)
        {
            fprintf(stderr, "[ERR] Plugin has no metadata\n");
            status = STATUS_NO_MEM;
        }
        else
        {
            // gtk_init may be called once per process; a second host in the
            // same process finds it done.
            static bool gtk_initialized = false;
            if (!gtk_initialized)
            {
                // gtk_init may take the options it knows out of the argument array and lower argc,
                // which here is a local copy.
                char **args = const_cast<char **>(argv);
                gtk_init(&argc, &args);
                gtk_initialized = true;
            }

            dsp::init();

            Gtk2WidgetFactory *factory = new (std::nothrow) Gtk2WidgetFactory(RESOURCE_PATH);
            if (factory == nullptr)
                status = STATUS_NO_MEM;
            else
            {
                plugin_ui   ui(meta, factory);
                // The wrapper keeps a pointer to ui; declared after it, it is also destructed
                // before it.
                JACKWrapper wrapper(plugin, &ui);

                status = wrapper.init();
                if (status != STATUS_OK)
                    fprintf(stderr, "[ERR] Error initializing Jack wrapper\n");
                else
                    execute_ui(meta, &wrapper, factory->root_widget());

                // Both are torn down after a failed init() too, the editor first while the wrapper
                // still exists.
                ui.destroy();
                wrapper.destroy();
            }
        }

        plugin->destroy();
        return status;
    }
}

extern "C"
{
    __attribute__((visibility("default"))) int urx_jack_main(const char *plugin_id, int argc, const char **argv)
    {
        using namespace urx;

        const plugin_factory_t *variant = nullptr;
        // A null id skips the loop and ends in the unknown plugin branch.
        for (size_t i = 0; (plugin_id != nullptr) && (i < plugin_factories_count); ++i)
            if (strcmp(plugin_factories[i].metadata->lv2_uid, plugin_id) == 0)
            {
                variant = &plugin_factories[i];
                break;
            }
        if (variant == nullptr)
        {
            fprintf(stderr, "[ERR] Unknown plugin id=%s\n", (plugin_id != nullptr) ? plugin_id : "(null)");
            return JACK_UNKNOWN_VARIANT;
        }

        plugin_t *plugin = variant->create();
        if (plugin == nullptr)
            return -STATUS_NO_MEM;
        const status_t status = jack_plugin_main(plugin, argc, argv);
        delete plugin;
        // Status codes leave negated, as in the out-of-memory return above.
        return -status;
    }
}
