/*
 * Wraps a C++ object in a GTK 2 widget class of its own, so that subclasses can draw with cairo
 * and handle the mouse through virtual methods. GTK calls the static handlers, which find the C++
 * object through the instance's owner pointer and forward to it. Drawing is buffered: an exposure
 * goes through render() to get_surface(), which calls draw() only when the content is dirty or the
 * size has changed, and the finished image is then copied to the window. Either side may go first,
 * so the destructor and destroy_object() each cut the link, and the handlers cope with a null
 * owner.
 */
#include <ui/gtk2/gtk2_custom_widget.h>

#include <dsp/dsp.h>
#include <ui/gtk2/gtk2_type_name.h>

// The checks keep these names, so that a failed one reads as written.
#define GTK2_IS_CUSTOM(obj)    G_TYPE_CHECK_INSTANCE_TYPE((obj), Gtk2CustomWidget::type())
// This cast and the next check nothing at run time, so the handlers test GTK2_IS_CUSTOM first.
#define GTK2_CUSTOM(obj)       (reinterpret_cast<Gtk2CustomInstance *>(obj))
#define GTK2_CUSTOM_CLASS(obj) (reinterpret_cast<_Gtk2CustomClass *>(G_OBJECT_GET_CLASS(obj)))

namespace urx
{
    // Zero means that the type is not registered yet. The value is shared by all custom widgets.
    GType Gtk2CustomWidget::custom_type = 0;

    const GTypeInfo Gtk2CustomWidget::type_info = {
        sizeof(_Gtk2CustomClass),
        nullptr, // base_init
        nullptr, // base_finalize
        Gtk2CustomWidget::class_init,
        nullptr, // class_finalize
        nullptr, // class_data
        sizeof(Gtk2CustomInstance),
        0, // n_preallocs
        Gtk2CustomWidget::init,
        nullptr // value_table
    };

    Gtk2CustomWidget::Gtk2CustomWidget(plugin_ui *ui, widget_t kind, GType parent):
        Gtk2Widget(ui, kind), x(0), y(0), width(0), height(0), dirty(true), surface(nullptr)
    {
        // A type name can be registered only once per process, so later widgets reuse the type,
        // along with the parent given at that first registration.
        if (custom_type == 0)
            custom_type = gtk2_register_versioned_type(parent, "Gtk2CustomWidget", &type_info);

        GtkWidget *widget = (custom_type != 0) ? GTK_WIDGET(g_object_new(custom_type, nullptr)) : nullptr;
        // A failed check leaves the constructor early, so a subclass has to test gtk_widget before
        // using it, as Gtk2Graph does.
        g_return_if_fail(GTK2_IS_CUSTOM(widget));

        // GObject zero-fills a new instance, so a handler that ran before this line would find a
        // null owner and not a stray pointer.
        GTK2_CUSTOM(widget)->owner = this;
        gtk_widget                 = widget;
    }

    Gtk2CustomWidget::~Gtk2CustomWidget()
    {
        // The GTK widget can outlive this object. Without this, a later event would be forwarded
        // to freed memory.
        if (gtk_widget != nullptr)
            GTK2_CUSTOM(gtk_widget)->owner = nullptr;
        gtk_widget = nullptr;
        if (surface != nullptr)
        {
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
    }

    void Gtk2CustomWidget::markRedraw()
    {
        // Without the flag the next exposure would only copy the old surface to the window again.
        dirty = true;
        Gtk2Widget::markRedraw();
    }

    void Gtk2CustomWidget::draw(cairo_t *)
    {
    }

    void Gtk2CustomWidget::render()
    {
        cairo_surface_t *s = get_surface();
        if ((s == nullptr) || (gtk_widget == nullptr))
            return;
        // There is no GdkWindow until the widget is realized, so there is nothing to paint on
        // before that.
        GdkWindow *window = gtk_widget_get_window(gtk_widget);
        if (window == nullptr)
            return;

        cairo_t *cr = gdk_cairo_create(window);
        if (cr == nullptr)
            return;
        // The widget has a window of its own, so the image starts at 0, 0 and not at the x, y of
        // the allocation.
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }

    void Gtk2CustomWidget::resize(size_t &, size_t &)
    {
    }

    // Only records the geometry. A changed size is noticed by get_surface(), which compares it
    // with the surface on its next call.
    void Gtk2CustomWidget::locate(long x, long y, size_t w, size_t h)
    {
        this->x      = x;
        this->y      = y;
        this->width  = w;
        this->height = h;
    }

    void Gtk2CustomWidget::button_press(long, long, size_t, size_t)
    {
    }

    void Gtk2CustomWidget::button_double_press(long x, long y, size_t state, size_t button)
    {
        // GDK reports a plain press before the double press of the same click, so with this
        // default the second click calls button_press() twice. A handler must tolerate the repeat.
        button_press(x, y, state, button);
    }

    void Gtk2CustomWidget::button_triple_press(long x, long y, size_t state, size_t button)
    {
        button_press(x, y, state, button);
    }

    void Gtk2CustomWidget::button_release(long, long, size_t, size_t)
    {
    }

    void Gtk2CustomWidget::motion(long, long, size_t)
    {
    }

    void Gtk2CustomWidget::scroll(long, long, size_t, size_t)
    {
    }

    void Gtk2CustomWidget::destroy()
    {
    }

    // Returns the image to show, or null if cairo fails. The surface stays owned by this object,
    // so callers must not destroy it.
    cairo_surface_t *Gtk2CustomWidget::get_surface()
    {
        if (surface != nullptr)
        {
            int sw = cairo_image_surface_get_width(surface);
            int sh = cairo_image_surface_get_height(surface);
            if ((size_t(sw) == width) && (size_t(sh) == height))
            {
                // A dirty surface of the right size is drawn over without being cleared, so draw()
                // has to cover the whole area itself.
                if (!dirty)
                    return surface;
            }
            else
            {
                cairo_surface_destroy(surface);
                surface = nullptr;
            }
        }

        if (surface == nullptr)
        {
            cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
            // cairo signals failure through the status and still returns an object, so a null test
            // would miss it.
            if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
            {
                cairo_surface_destroy(s);
                return nullptr;
            }
            surface = s;
            // A new surface is blank and must be drawn even if nobody asked for a redraw.
            dirty   = true;
        }

        cairo_t *cr = cairo_create(surface);
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        {
            cairo_destroy(cr);
            // The surface is kept and dirty is still true here, so the next call tries the drawing
            // again.
            return nullptr;
        }
        draw(cr);
        cairo_destroy(cr);
        dirty = false;
        return surface;
    }

    void Gtk2CustomWidget::class_init(gpointer klass, gpointer)
    {
        GtkWidgetClass   *widget_class = GTK_WIDGET_CLASS(klass);
        GtkObjectClass   *object_class = GTK_OBJECT_CLASS(klass);
        _Gtk2CustomClass *custom_class = reinterpret_cast<_Gtk2CustomClass *>(klass);

        // These slots replace the ones inherited from the parent class, and they serve all
        // instances of the type.
        widget_class->realize              = realize;
        widget_class->size_request         = size_request;
        widget_class->size_allocate        = size_allocate;
        widget_class->expose_event         = expose_event;
        widget_class->button_press_event   = button_press_event;
        widget_class->button_release_event = button_release_event;
        widget_class->motion_notify_event  = motion_notify_event;
        widget_class->scroll_event         = scroll_event;

        // The inherited handler has to be saved before the slot is overwritten. In the opposite
        // order destroy_object() would be stored as its own parent and call itself without end.
        custom_class->parent_destroy = object_class->destroy;
        object_class->destroy        = destroy_object;
    }

    void Gtk2CustomWidget::init(GTypeInstance *, gpointer)
    {
    }

    void Gtk2CustomWidget::realize(GtkWidget *widget)
    {
        g_return_if_fail(widget != nullptr);
        g_return_if_fail(GTK2_IS_CUSTOM(widget));

        gtk_widget_set_realized(widget, TRUE);
        Gtk2CustomWidget *owner = GTK2_CUSTOM(widget)->owner;
        if (owner == nullptr)
            return;

        GtkAllocation a;
        gtk_widget_get_allocation(widget, &a);
        // Gives the owner its geometry before the window exists, so that the first exposure finds
        // the right size.
        owner->locate(a.x, a.y, a.width, a.height);

        GdkWindowAttr attr;
        attr.window_type = GDK_WINDOW_CHILD;
        attr.wclass      = GDK_INPUT_OUTPUT;
        attr.x           = a.x;
        attr.y           = a.y;
        attr.width       = a.width;
        attr.height      = a.height;
        attr.visual      = gtk_widget_get_visual(widget);
        attr.colormap    = gtk_widget_get_colormap(widget);
        // GDK delivers only the events named in the mask. Starting from gtk_widget_get_events()
        // keeps the bits a subclass has added before realization.
        attr.event_mask  = gtk_widget_get_events(widget) |
            GDK_EXPOSURE_MASK | GDK_POINTER_MOTION_MASK | GDK_BUTTON_MOTION_MASK |
            GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK;

        // The last argument tells GDK which optional fields of attr are filled in; a field without
        // its flag is ignored.
        GdkWindow *window = gdk_window_new(gtk_widget_get_parent_window(widget), &attr,
                                           GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL | GDK_WA_COLORMAP);
        gtk_widget_set_window(widget, window);
        // gtk_style_attach() may return a different style from the one passed in, so the result
        // has to be stored back.
        widget->style = gtk_style_attach(widget->style, window);
        // GTK uses this pointer to find the widget for an event that arrives on the window.
        gdk_window_set_user_data(window, widget);
        gtk_widget_set_app_paintable(widget, FALSE);
        gtk_style_set_background(widget->style, window, GTK_STATE_ACTIVE);
    }

    void Gtk2CustomWidget::size_request(GtkWidget *widget, GtkRequisition *requisition)
    {
        g_return_if_fail(widget != nullptr);
        g_return_if_fail(GTK2_IS_CUSTOM(widget));
        g_return_if_fail(requisition != nullptr);

        Gtk2CustomWidget *owner = GTK2_CUSTOM(widget)->owner;
        if (owner == nullptr)
            return;

        // A negative request would wrap to a huge size_t, so it is taken as 0.
        size_t w = (requisition->width > 0) ? size_t(requisition->width) : 0;
        size_t h = (requisition->height > 0) ? size_t(requisition->height) : 0;
        // The owner may change both values in place; the results become the request that GTK sees.
        owner->resize(w, h);
        requisition->width  = gint(w);
        requisition->height = gint(h);
    }

    void Gtk2CustomWidget::size_allocate(GtkWidget *widget, GtkAllocation *allocation)
    {
        g_return_if_fail(widget != nullptr);
        g_return_if_fail(GTK2_IS_CUSTOM(widget));
        g_return_if_fail(allocation != nullptr);

        Gtk2CustomWidget *owner = GTK2_CUSTOM(widget)->owner;
        if (owner != nullptr)
            owner->locate(allocation->x, allocation->y, allocation->width, allocation->height);

        // Stored even when there is no window yet, because realize() reads the allocation back to
        // place the new window.
        gtk_widget_set_allocation(widget, allocation);
        if (gtk_widget_get_realized(widget))
        {
            gdk_window_move_resize(gtk_widget_get_window(widget),
                                   allocation->x, allocation->y, allocation->width, allocation->height);
            // Comes after locate(), so the redraw works with the new size.
            if (owner != nullptr)
                owner->markRedraw();
        }
    }

    gboolean Gtk2CustomWidget::expose_event(GtkWidget *widget, GdkEventExpose *event)
    {
        g_return_val_if_fail(widget != nullptr, FALSE);
        g_return_val_if_fail(GTK2_IS_CUSTOM(widget), FALSE);
        g_return_val_if_fail(event != nullptr, FALSE);

        Gtk2CustomWidget *owner = GTK2_CUSTOM(widget)->owner;
        if (owner == nullptr)
            return FALSE;

        // cairo runs under the same floating-point settings as the processing code.
        dsp_context_t ctx;
        // Each start needs its finish, so no return may be placed between the two calls.
        dsp::start(&ctx);
        owner->allowRedraw();
        owner->render();
        dsp::finish(&ctx);
        // FALSE lets GTK carry on with its other handlers for the exposure.
        return FALSE;
    }

    gboolean Gtk2CustomWidget::button_press_event(GtkWidget *widget, GdkEventButton *event)
    {
        g_return_val_if_fail(widget != nullptr, FALSE);
        g_return_val_if_fail(GTK2_IS_CUSTOM(widget), FALSE);
        g_return_val_if_fail(event != nullptr, FALSE);

        Gtk2CustomWidget *owner = GTK2_CUSTOM(widget)->owner;
        if (owner == nullptr)
            return TRUE;

        // Event positions are fractional and are cut to whole pixels, so 10.7 becomes 10.
        long ex = long(event->x), ey = long(event->y);
        if (event->type == GDK_2BUTTON_PRESS)
            owner->button_double_press(ex, ey, event->state, event->button);
        else if (event->type == GDK_3BUTTON_PRESS)
            owner->button_triple_press(ex, ey, event->state, event->button);
        else
            owner->button_press(ex, ey, event->state, event->button);
        // TRUE ends the handling here, so the event does not travel on to the parent widgets.
        return TRUE;
    }

    gboolean Gtk2CustomWidget::button_release_event(GtkWidget *widget, GdkEventButton *event)
    {
        g_return_val_if_fail(widget != nullptr, FALSE);
        g_return_val_if_fail(GTK2_IS_CUSTOM(widget), FALSE);
        g_return_val_if_fail(event != nullptr, FALSE);

        Gtk2CustomWidget *owner = GTK2_CUSTOM(widget)->owner;
        if (owner != nullptr)
            owner->button_release(long(event->x), long(event->y), event->state, event->button);
        return TRUE;
    }

    gboolean Gtk2CustomWidget::motion_notify_event(GtkWidget *widget, GdkEventMotion *event)
    {
        g_return_val_if_fail(widget != nullptr, FALSE);
        g_return_val_if_fail(GTK2_IS_CUSTOM(widget), FALSE);
        g_return_val_if_fail(event != nullptr, FALSE);

        Gtk2CustomWidget *owner = GTK2_CUSTOM(widget)->owner;
        if (owner != nullptr)
            owner->motion(long(event->x), long(event->y), event->state);
        return TRUE;
    }

    gboolean Gtk2CustomWidget::scroll_event(GtkWidget *widget, GdkEventScroll *event)
    {
        g_return_val_if_fail(widget != nullptr, FALSE);
        g_return_val_if_fail(GTK2_IS_CUSTOM(widget), FALSE);
        g_return_val_if_fail(event != nullptr, FALSE);

        Gtk2CustomWidget *owner = GTK2_CUSTOM(widget)->owner;
        // The scroll direction takes the place that the button number has in the other calls.
        if (owner != nullptr)
            owner->scroll(long(event->x), long(event->y), event->state, event->direction);
        return TRUE;
    }

    void Gtk2CustomWidget::destroy_object(GtkObject *object)
    {
        g_return_if_fail(object != nullptr);
        g_return_if_fail(GTK2_IS_CUSTOM(object));

        Gtk2CustomInstance *instance = GTK2_CUSTOM(object);
        Gtk2CustomWidget   *owner    = instance->owner;
        // GTK may run destroy more than once for an object. On a second pass the owner is null and
        // only the parent handler is called.
        if (owner != nullptr)
        {
            // The hook runs while gtk_widget is still set; the link is cut in both directions
            // afterwards.
            owner->destroy();
            owner->gtk_widget = nullptr;
            instance->owner   = nullptr;
        }

        _Gtk2CustomClass *klass = GTK2_CUSTOM_CLASS(object);
        // The parent class has its own cleanup to do, so the saved handler must still be called.
        if (klass->parent_destroy != nullptr)
            klass->parent_destroy(object);
    }
}
