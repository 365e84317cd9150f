/*
 * Builds the plugin's frame and keeps it redrawn while the host shows it. begin() creates the
 * body, hbox and vbox, add() then sends the plugin's widgets into the vbox, and end() closes the
 * boxes from the inside out and makes the body's GTK widget the window's own. When the host puts
 * that widget into a parent, set_parent() finds the toplevel window and listens for its map and
 * unmap signals. Mapping leads to show(), which sizes the toplevel and starts the redraw timer;
 * unmapping stops the timer. The weak pointers clear gtk_widget and toplevel if GTK destroys them
 * first.
 */
#include <ui/gtk2/gtk2_window.h>

#include <stdio.h>
#include <metadata/port.h>
#include <ui/gtk2/gtk2_attributes.h>
#include <ui/numbers.h>
#include <ui/plugin_ui.h>

namespace urx
{
    // 1000 / 20 updates per second, the rate at which meshes are refreshed.
    static const guint REDRAW_PERIOD_MS = 50;

    // A width or height of -1 means not set, so show() uses the requested size.
    Gtk2Window::Gtk2Window(plugin_ui *ui):
        Gtk2Container(ui, W_PLUGIN),
        body(nullptr), hbox(nullptr), left_ear(nullptr), vbox(nullptr), title_bar(nullptr), right_ear(nullptr),
        in_body(false), width(-1), height(-1), resizable(true), mapped(false), redrawing(false),
        redraw_timer(0), map_handler(0), unmap_handler(0), toplevel(nullptr)
    {
        if (ui != nullptr)
            bg_color.set(ui->theme(), C_BACKGROUND);
    }

    Gtk2Window::~Gtk2Window()
    {
        // The timer holds a raw pointer to this object, so it must be gone before the object is.
        if ((redraw_timer != 0) && (mapped))
            g_source_remove(redraw_timer);
        redraw_timer = 0;
        mapped       = false;

        // GTK may outlive this object (the host destroys its window later)
        // or have destroyed the frame already; the weak pointers tell.
        if (gtk_widget != nullptr)
        {
            // Without these two calls GTK could call set_parent() on, or write null into, a
            // destroyed object.
            g_signal_handlers_disconnect_by_func(gtk_widget, (gpointer) gtk_window_set_parent, this);
            g_object_remove_weak_pointer(G_OBJECT(gtk_widget), reinterpret_cast<gpointer *>(&gtk_widget));
        }
        gtk_widget = nullptr;

        disconnect_toplevel();
        body = hbox = left_ear = vbox = title_bar = right_ear = nullptr;
    }

    void Gtk2Window::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_WIDTH:
            {
                size_t v;
                if (parse_count(value, &v))
                    width = long(v);
                break;
            }
            case A_HEIGHT:
            {
                size_t v;
                if (parse_count(value, &v))
                    height = long(v);
                break;
            }
            case A_BG_COLOR:
                if (ui != nullptr)
                    bg_color.set(ui->theme(), value);
                break;
            case A_RESIZABLE:
                resizable = parse_bool(value);
                break;
            default:
                Gtk2Container::set(att, value);
                break;
        }
    }

    IWidget *Gtk2Window::create(widget_t kind, const char * const *attributes)
    {
        IWidget *w = (ui != nullptr) ? ui->createWidget(kind) : nullptr;
        if (w == nullptr)
            return nullptr;
        // The list holds name and value pairs and ends with a null name.
        for (; attributes[0] != nullptr; attributes += 2)
            w->set(attributes[0], attributes[1]);
        return w;
    }

    void Gtk2Window::begin()
    {
        IWidget::begin();

        char color[32];
        bg_color.format_rgb(color, sizeof(color), 2);

        const char * const body_attributes[] = { "bg_color", color, nullptr };
        body                                 = create(W_BODY, body_attributes);
        if (body != nullptr)
            body->begin();

        const char * const hbox_attributes[] = { "size", "3", "border", "0", nullptr };
        hbox                                 = create(W_HBOX, hbox_attributes);
        if (hbox != nullptr)
            hbox->begin();

        // The ears use visibility key 1 and the title bar key 0 of the same id, so one setting
        // chooses between them.
        const char * const left_attributes[] = { "text", "URX", "angle", "0", "visibility_id", "ui:mount_stud", "visibility_key", "1", nullptr };
        left_ear                             = create(W_MSTUD, left_attributes);
        if (left_ear != nullptr)
        {
            left_ear->begin();
            left_ear->end();
            if (hbox != nullptr)
                hbox->add(left_ear);
        }

        const char * const vbox_attributes[] = { "border", "2", nullptr };
        vbox                                 = create(W_VBOX, vbox_attributes);
        if (vbox != nullptr)
            vbox->begin();

        // From here until end(), add() passes children to the vbox, below the title bar.
        in_body = true;

        const plugin_metadata_t *meta = (ui != nullptr) ? ui->metadata() : nullptr;
        char                     title[32];
        // A longer title is cut to 31 bytes plus the terminator.
        snprintf(title, sizeof(title), "%s  %s", "URX",
                 ((meta != nullptr) && (meta->acronym != nullptr)) ? meta->acronym : "");

        const char * const title_attributes[] = { "text", title, "angle", "2", "visibility_id", "ui:mount_stud", "visibility_key", "0", nullptr };
        title_bar                             = create(W_MSTUD, title_attributes);
        if (title_bar != nullptr)
        {
            title_bar->begin();
            title_bar->end();
            if (vbox != nullptr)
                vbox->add(title_bar);
        }
    }

    void Gtk2Window::add(IWidget *child)
    {
        if (in_body)
        {
            if (vbox != nullptr)
                vbox->add(child);
            return;
        }

        // Outside begin() and end() the child is the body itself, handed over by end().
        Gtk2Widget *w = cast(child);
        if (w != nullptr)
            gtk_widget = w->widget();
    }

    void Gtk2Window::end()
    {
        // Must be cleared before add(body) below, which would otherwise put the body into the vbox
        // it contains.
        in_body = false;

        if (vbox != nullptr)
        {
            // Each box is ended before it goes into its parent, and the order of adding to the
            // hbox sets the layout: left ear, vbox, right ear.
            vbox->end();
            if (hbox != nullptr)
                hbox->add(vbox);
        }

        const plugin_metadata_t *meta               = (ui != nullptr) ? ui->metadata() : nullptr;
        const char              *acronym            = ((meta != nullptr) && (meta->acronym != nullptr)) ? meta->acronym : "";
        const char * const       right_attributes[] = { "text", acronym, "angle", "1", "visibility_id", "ui:mount_stud", "visibility_key", "1", nullptr };
        right_ear                                   = create(W_MSTUD, right_attributes);
        if (right_ear != nullptr)
        {
            right_ear->begin();
            right_ear->end();
            if (hbox != nullptr)
                hbox->add(right_ear);
        }

        if (hbox != nullptr)
        {
            hbox->end();
            if (body != nullptr)
                body->add(hbox);
        }
        if (body == nullptr)
            return;
        body->end();

        add(body);
        if (gtk_widget != nullptr)
        {
            // GObject sets gtk_widget to null when the widget is destroyed; the destructor removes
            // this registration.
            g_object_add_weak_pointer(G_OBJECT(gtk_widget), reinterpret_cast<gpointer *>(&gtk_widget));
            g_signal_connect(gtk_widget, "parent-set", G_CALLBACK(gtk_window_set_parent), this);
        }
        Gtk2Container::end();
    }

    void Gtk2Window::disconnect_toplevel()
    {
        // A destroyed toplevel has already reset this pointer through its weak reference, and its
        // handlers went with it; only the ids are left to clear.
        if (toplevel != nullptr)
        {
            if ((map_handler != 0) && (g_signal_handler_is_connected(toplevel, map_handler)))
                g_signal_handler_disconnect(toplevel, map_handler);
            if ((unmap_handler != 0) && (g_signal_handler_is_connected(toplevel, unmap_handler)))
                g_signal_handler_disconnect(toplevel, unmap_handler);
            g_object_remove_weak_pointer(G_OBJECT(toplevel), reinterpret_cast<gpointer *>(&toplevel));
        }
        map_handler   = 0;
        unmap_handler = 0;
        toplevel      = nullptr;
    }

    void Gtk2Window::set_parent(GtkWidget *)
    {
        disconnect_toplevel();
        if (gtk_widget == nullptr)
            return;

        // For a widget outside a toplevel window GTK returns the topmost ancestor, or the widget
        // itself, so the result has to be tested before it is used as a window.
        GtkWidget *t = gtk_widget_get_toplevel(gtk_widget);
        if ((t != nullptr) && (gtk_widget_is_toplevel(t)) && (GTK_IS_WINDOW(t)))
        {
            toplevel = t;
            g_object_add_weak_pointer(G_OBJECT(t), reinterpret_cast<gpointer *>(&toplevel));
            map_handler   = g_signal_connect(t, "map", G_CALLBACK(map_window), this);
            unmap_handler = g_signal_connect(t, "unmap", G_CALLBACK(unmap_window), this);
        }
    }

    void Gtk2Window::show()
    {
        // Also reached through the visibility rules; one timer is enough.
        if ((toplevel == nullptr) || (mapped))
            return;

        gint w, h;
        gtk_window_get_size(GTK_WINDOW(toplevel), &w, &h);
        // The size is chosen in steps: the current window size, then the widget's request, then
        // the configured width and height one by one. With a request of 300 by 200, width 400 and
        // no height, the window becomes 400 by 200.
        if (gtk_widget != nullptr)
        {
            GtkRequisition r;
            gtk_widget_size_request(gtk_widget, &r);
            w = r.width;
            h = r.height;
        }
        if (width >= 0)
            w = gint(width);
        if (height >= 0)
            h = gint(height);

        gtk_window_resize(GTK_WINDOW(toplevel), w, h);
        gtk_window_set_resizable(GTK_WINDOW(toplevel), resizable);
        gtk_window_set_keep_above(GTK_WINDOW(toplevel), TRUE);

        // mapped and redraw_timer change together, here and in unmap_window(), so there is one
        // timer per mapping.
        redraw_timer = g_timeout_add(REDRAW_PERIOD_MS, redraw_window, this);
        mapped       = true;

        if ((ui != nullptr) && (ui->getWrapper() != nullptr))
            ui->getWrapper()->ui_activated();
    }

    gboolean Gtk2Window::redraw_window(gpointer data)
    {
        Gtk2Window *self = static_cast<Gtk2Window *>(data);
        // The redrawing flag skips a tick that arrives while ui->redraw() is still running, for
        // example from a nested main loop. Both returns give TRUE, since FALSE would make GLib
        // remove the timer while redraw_timer still held its id.
        if ((self == nullptr) || (!self->mapped) || (self->gtk_widget == nullptr) || (self->ui == nullptr) ||
            (self->redrawing))
            return TRUE;

        self->redrawing = true;
        self->ui->redraw();
        self->redrawing = false;
        return TRUE;
    }

    void Gtk2Window::map_window(GtkWidget *, gpointer data)
    {
        Gtk2Window *self = static_cast<Gtk2Window *>(data);
        if ((self != nullptr) && (!self->mapped))
            self->show();
    }

    void Gtk2Window::unmap_window(GtkWidget *, gpointer data)
    {
        Gtk2Window *self = static_cast<Gtk2Window *>(data);
        if ((self == nullptr) || (!self->mapped))
            return;

        if (self->redraw_timer != 0)
            g_source_remove(self->redraw_timer);
        // The state is reset before the wrapper is told, so a later map starts a new timer.
        self->mapped       = false;
        self->redraw_timer = 0;
        if ((self->ui != nullptr) && (self->ui->getWrapper() != nullptr))
            self->ui->getWrapper()->ui_deactivated();
    }

    void Gtk2Window::gtk_window_set_parent(GtkWidget *widget, GtkObject *, gpointer data)
    {
        if (data != nullptr)
            static_cast<Gtk2Window *>(data)->set_parent(widget);
    }
}
