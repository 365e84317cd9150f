#ifndef URX_UI_GTK2_GTK2_CUSTOM_WIDGET_H_
#define URX_UI_GTK2_GTK2_CUSTOM_WIDGET_H_

#include <stddef.h>
#include <cairo.h>
#include <gtk/gtk.h>
#include <ui/gtk2/gtk2_widget.h>

namespace urx
{
    class Gtk2CustomWidget;

    // Instance and class records of the custom widgets' GObject type.
    struct Gtk2CustomInstance
    {
            GtkWidget         widget;
            Gtk2CustomWidget *owner; // null once either side has gone
    };

    struct _Gtk2CustomClass
    {
            GtkWidgetClass parent_class;
            void (*parent_destroy)(GtkObject *object);
    };

    // Base of every widget that paints itself with cairo. It owns a GTK
    // widget of its own GObject type, whose signals arrive here as virtual
    // calls, and paints into a cached surface that is only repainted when
    // the widget was marked dirty or its size changed. The mouse operations
    // receive GDK's raw codes. GTK main thread only.
    class Gtk2CustomWidget: public Gtk2Widget
    {
        protected:
            long             x, y; // last allocation
            size_t           width, height;
            bool             dirty;   // surface must be repainted
            cairo_surface_t *surface; // owned, ARGB32, width x height

        private:
            static GType           custom_type;
            static const GTypeInfo type_info;

        public:
            // parent: the GType the widget type derives from (GtkWidget).
            Gtk2CustomWidget(plugin_ui *ui, widget_t kind, GType parent);
            virtual ~Gtk2CustomWidget();

        public:
            virtual void markRedraw();
            using Gtk2Widget::draw;

            // Paints the whole widget, origin at its top left corner.
            virtual void draw(cairo_t *cr);
            // Shows the cached surface on the widget's window.
            virtual void render();
            // The size request; may enlarge w and h.
            virtual void resize(size_t &w, size_t &h);
            // The allocation; overrides call this base.
            virtual void locate(long x, long y, size_t w, size_t h);
            virtual void button_press(long x, long y, size_t state, size_t button);
            virtual void button_double_press(long x, long y, size_t state, size_t button);
            virtual void button_triple_press(long x, long y, size_t state, size_t button);
            virtual void button_release(long x, long y, size_t state, size_t button);
            virtual void motion(long x, long y, size_t state);
            virtual void scroll(long x, long y, size_t state, size_t direction);
            // GTK is destroying the widget.
            virtual void destroy();

        public:
            // The cached surface, repainted when dirty or resized; null when
            // cairo fails.
            cairo_surface_t *get_surface();

            // The registered type, 0 before the first custom widget.
            static GType type() { return custom_type; }

        private:
            static void     class_init(gpointer klass, gpointer data);
            static void     init(GTypeInstance *instance, gpointer klass);
            static void     realize(GtkWidget *widget);
            static void     size_request(GtkWidget *widget, GtkRequisition *requisition);
            static void     size_allocate(GtkWidget *widget, GtkAllocation *allocation);
            static gboolean expose_event(GtkWidget *widget, GdkEventExpose *event);
            static gboolean button_press_event(GtkWidget *widget, GdkEventButton *event);
            static gboolean button_release_event(GtkWidget *widget, GdkEventButton *event);
            static gboolean motion_notify_event(GtkWidget *widget, GdkEventMotion *event);
            static gboolean scroll_event(GtkWidget *widget, GdkEventScroll *event);
            static void     destroy_object(GtkObject *object);
    };
}

#endif // URX_UI_GTK2_GTK2_CUSTOM_WIDGET_H_
