/*
 * Opens, runs and closes the plug-in's editor inside a window supplied by the host. show_ui()
 * builds the widgets on the first call, embeds them, fixes the window size and starts the timer;
 * iterate_ui() then has to be called regularly, because both GTK events and the timer are served
 * only there. On each tick transfer_dsp_to_ui() polls the ports in ui_ports and notifies the
 * listeners of those that changed. destroy_ui() undoes a complete or half-finished show_ui() and
 * leaves the ports ready for another editor.
 */
#include <container/vst/wrapper/vst_wrapper.h>

#include <stdio.h>

#include <new>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <container/vst/vst_callbacks.h>
#include <plugins/plugin_factory.h>
#include <ui/gtk2/gtk2_widget_factory.h>
#include <ui/plugin_ui.h>

// The editor: a GTK top-level window holding the editor's widgets,
// re-parented into the host's X11 window. The host's idle calls run the GTK
// main loop; a 50 ms GLib timer inside them copies the processing side's
// state into the editor's ports. Host GUI thread only.

namespace urx
{
    namespace
    {
        // GTK is initialised once per process, also when that failed.
        bool gtk_initialised = false;

        constexpr size_t RESOURCE_PATH_SIZE = 4096;
        // At most about 20 updates a second; fewer if the host calls iterate_ui() less often than
        // that.
        constexpr guint  SYNC_PERIOD_MS     = 50;

        // A title too long for buf is cut and still NUL-terminated by snprintf().
        void window_title(char *buf, size_t size, const plugin_metadata_t *meta)
        {
            snprintf(buf, size, "URX %s - %s [VST]", meta->name, meta->description);
        }
    }

    // Returns null for a missing bundle path, a plug-in without a factory, a path that does not
    // fit or a failed allocation. Otherwise the caller receives a new factory, which show_ui()
    // takes over.
    IWidgetFactory *vst_create_widget_factory(const char *bundle_path, int32_t unique_id)
    {
        if ((bundle_path == nullptr) || (!vst_has_widget_factory(unique_id)))
            return nullptr;
        char      path[RESOURCE_PATH_SIZE];
        const int n = snprintf(path, sizeof(path), "%s/urx-plugins.vst", bundle_path);
        // snprintf() returns the length it wanted to write, so n of 4096 or more means a cut path,
        // which would name the wrong file; 4095 characters still fit beside the NUL.
        if ((n < 0) || (size_t(n) >= sizeof(path)))
            return nullptr;
        return new (std::nothrow) Gtk2WidgetFactory(path);
    }

    // Takes over the factory: the caller must not use or delete it afterwards, whatever the
    // result. With an editor already open the new factory is dropped, and the existing window is
    // shown and measured again.
    bool VSTWrapper::show_ui(void *parent, IWidgetFactory *factory)
    {
        const plugin_metadata_t *meta = plugin->get_metadata();
        char                     title[256];
        window_title(title, sizeof(title), meta);

        if (ui == nullptr)
        {
            if (!gtk_initialised)
            {
                gtk_init_check(nullptr, nullptr);
                gtk_initialised = true;
            }
            // No display, no editor.
            if (gdk_display_get_default() == nullptr)
            {
                delete factory;
                return false;
            }

            // From here on a failure is unwound by destroy_ui(), which copes with members that are
            // still null.
            ui = new (std::nothrow) plugin_ui(meta, factory);
            if (ui == nullptr)
            {
                delete factory;
                return false;
            }
            // The ports in ui_ports outlive the editor, so every new plugin_ui is given the same
            // objects again, before init() and build() run.
            for (size_t i = 0, n = ui_ports.size(); i < n; ++i)
            {
                VSTUIPort *p = ui_ports.at(i);
                p->resync();
                ui->add_port(p);
            }
            ui->init(this);
            ui->build();

            root_widget  = factory->root_widget();
            GtkWidget *w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
            // The window member is not set yet, so destroy_ui() would not find w; it has to be
            // destroyed by hand first.
            if ((w == nullptr) || (root_widget == nullptr))
            {
                if (w != nullptr)
                    gtk_widget_destroy(w);
                destroy_ui();
                return false;
            }
            window = w;
            // Only a realized widget has a GdkWindow, and the reparenting below needs one.
            if (!gtk_widget_get_realized(w))
                gtk_widget_realize(w);
            if (!gtk_widget_get_realized(w))
            {
                destroy_ui();
                return false;
            }

            gtk_window_set_title(GTK_WINDOW(w), title);
            gtk_window_set_default_size(GTK_WINDOW(w), 64, 64);
            gtk_container_set_border_width(GTK_CONTAINER(w), 0);
            gtk_container_add(GTK_CONTAINER(w), GTK_WIDGET(root_widget));

            gdk_display_flush(gdk_display_get_default());
            // The host passes its X11 window id in the pointer's value; it is never dereferenced.
            // The result is null if no such window exists.
            GdkWindow *pw = gdk_window_foreign_new(GdkNativeWindow(uintptr_t(parent)));
            if (pw == nullptr)
            {
                destroy_ui();
                return false;
            }
            parent_window = pw;
            gdk_window_reparent(gtk_widget_get_window(w), pw, 0, 0);
        }
        else
            delete factory;

        GtkWidget *w = GTK_WIDGET(window);
        gtk_widget_show_all(w);
        gdk_display_flush(gdk_display_get_default());

        GtkRequisition req;
        gtk_widget_size_request(GTK_WIDGET(root_widget), &req);

        GdkWindow *pw = static_cast<GdkWindow *>(parent_window);
        gdk_window_set_title(pw, title);
        gdk_window_resize(pw, req.width, req.height);
        gdk_window_set_keep_above(pw, TRUE);
        GdkGeometry geom = {};
        // Equal minimum, maximum and base sizes pin the host's window to what the widgets asked
        // for.
        geom.min_width = geom.max_width = geom.base_width = req.width;
        geom.min_height = geom.max_height = geom.base_height = req.height;
        geom.width_inc = geom.height_inc = 0;
        gdk_window_set_geometry_hints(pw, &geom,
                                      GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE | GDK_HINT_BASE_SIZE | GDK_HINT_RESIZE_INC));
        gdk_display_flush(gdk_display_get_default());

        // The order is top, left, bottom, right, with the last two inclusive: a request 640 wide
        // and 480 high gives { 0, 0, 479, 639 }.
        rect = { 0, 0, int16_t(req.height - 1), int16_t(req.width - 1) };

        // Copies the state once at once, so that the editor need not wait for the first tick.
        transfer_dsp_to_ui();
        create_transport_thread();
        return true;
    }

    void VSTWrapper::hide_ui()
    {
        destroy_ui();
    }

    void VSTWrapper::iterate_ui()
    {
        if ((ui == nullptr) || (window == nullptr))
            return;
        if (root_widget != nullptr)
        {
            GtkAllocation a;
            gtk_widget_get_allocation(GTK_WIDGET(root_widget), &a);
            rect = { int16_t(a.y), int16_t(a.x), int16_t(a.y + a.height - 1), int16_t(a.x + a.width - 1) };
        }
        // Never blocks, as the host's thread is waiting. At least one iteration runs, then more
        // until nothing is pending.
        do
            gtk_main_iteration_do(FALSE);
        while (gtk_events_pending());
    }

    void VSTWrapper::transfer_dsp_to_ui()
    {
        if (ui == nullptr)
            return;
        for (size_t i = 0, n = ui_ports.size(); i < n; ++i)
        {
            VSTUIPort *p = ui_ports.at(i);
            if (p->sync())
                p->notifyAll();
        }
    }

    int VSTWrapper::transport_synchronize(void *arg)
    {
        static_cast<VSTWrapper *>(arg)->transfer_dsp_to_ui();
        // TRUE keeps the GLib source alive; FALSE would end the updates after one tick.
        return TRUE;
    }

    // Starts a GLib timer rather than a thread, so the ports are synchronised on the thread that
    // runs the main loop. Dropping the old timer first keeps a repeated show_ui() from leaving two
    // of them running.
    void VSTWrapper::create_transport_thread()
    {
        drop_transport_thread();
        sync_timer = g_timeout_add(SYNC_PERIOD_MS, GSourceFunc(transport_synchronize), this);
    }

    void VSTWrapper::drop_transport_thread()
    {
        if (sync_timer != 0)
        {
            g_source_remove(sync_timer);
            sync_timer = 0;
        }
    }

    // The timer goes first, so that no later tick reaches an editor being taken apart. Each step
    // tests its own member, which makes a second call or a call on a partly built editor harmless.
    void VSTWrapper::destroy_ui()
    {
        drop_transport_thread();

        if (window != nullptr)
        {
            GtkWidget *w  = GTK_WIDGET(window);
            GdkWindow *gw = gtk_widget_get_window(w);
            if (gw != nullptr)
                gdk_window_hide(gw);
            gtk_widget_destroy(w);
            window = nullptr;
        }
        if (gtk_initialised)
        {
            GdkDisplay *d = gdk_display_get_default();
            if (d != nullptr)
                gdk_display_flush(d);
        }
        // The root widget was a child of the window and went with it, so the pointer is only
        // cleared.
        root_widget = nullptr;
        if (parent_window != nullptr)
        {
            // Our reference to the host's window; the window stays the host's.
            g_object_unref(parent_window);
            parent_window = nullptr;
        }

        if (ui != nullptr)
        {
            ui->destroy();
            delete ui;
            ui = nullptr;
        }
        // The ports stay in ui_ports for the next editor, so their bindings to the one just
        // deleted have to go.
        for (size_t i = 0, n = ui_ports.size(); i < n; ++i)
            ui_ports.at(i)->unbindAll();
    }
}
