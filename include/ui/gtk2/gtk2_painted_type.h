/*
 * Derives a GObject class from a GTK widget class at run time and routes its size request, expose
 * and destroy handling to a C++ owner object. The first create() registers the type, and each
 * instance carries a plain pointer to its owner, which the handlers look up on every call and skip
 * when it is null. That link is cut from either end, by forget() when the owner goes first and by
 * the destroy handler when GTK does. The parent's handlers for size request and destroy are saved
 * in the class record and chained to; its expose handler is replaced outright.
 */
#ifndef URX_UI_GTK2_GTK2_PAINTED_TYPE_H_
#define URX_UI_GTK2_GTK2_PAINTED_TYPE_H_

#include <gtk/gtk.h>
#include <dsp/dsp.h>
#include <ui/gtk2/gtk2_type_name.h>

namespace urx
{
    // A GObject subclass of a GTK widget class that the toolkit paints
    // itself (the group frame, the separators): the parent's own drawing is
    // never called, the size request is the parent's enlarged by the owner,
    // and destruction is reported to the owner. Registered once per process
    // (per copy of the toolkit) under "Custom<parent name>-v<N>".
    //
    // Owner provides render() (paint on the GTK widget's window),
    // resize(long &w, long &h) and destroy().
    template <class Owner, class ParentInstance, class ParentClass>
    class Gtk2PaintedType
    {
        public:
            struct Instance
            {
                    // Must stay the first member: GObject and the casts here treat a pointer to
                    // this record as a pointer to the parent widget.
                    ParentInstance parent;
                    Owner         *owner; // null once either side has gone
                    // Set for containers, whose replaced expose handler would otherwise have
                    // passed the event on to the children.
                    gboolean       expose_children;
            };

            struct Class
            {
                    ParentClass parent;
                    void (*parent_size_request)(GtkWidget *widget, GtkRequisition *requisition);
                    void (*parent_destroy)(GtkObject *object);
            };

        private:
            // One per combination of template arguments. The parent and name given to the create()
            // call that registers the type are the ones that count; later calls ignore theirs.
            static GType gtype;

        public:
            // GTK main thread: a new floating instance owned by owner.
            static GtkWidget *create(Owner *owner, bool expose_children, GType parent, const char *parent_name)
            {
                if (gtype == 0)
                {
                    static const GTypeInfo info = {
                        sizeof(Class), nullptr, nullptr, class_init, nullptr, nullptr,
                        sizeof(Instance), 0, instance_init, nullptr
                    };
                    gchar *base = g_strdup_printf("Custom%s", parent_name);
                    gtype       = gtk2_register_versioned_type(parent, base, &info);
                    g_free(base);
                }
                // A failed registration leaves 0 here, so the caller gets null and the next
                // create() tries again.
                if (gtype == 0)
                    return nullptr;

                GtkWidget *w          = GTK_WIDGET(g_object_new(gtype, nullptr));
                Instance  *self       = reinterpret_cast<Instance *>(w);
                // Set after construction, so the owner is still null while g_object_new runs. The
                // pointer is not owned: an owner that dies before the widget has to call forget().
                self->owner           = owner;
                self->expose_children = expose_children;
                return w;
            }

            // GTK main thread: the owner goes first; later signals reach nobody.
            static void forget(GtkWidget *w)
            {
                if ((w != nullptr) && (gtype != 0) && (G_TYPE_CHECK_INSTANCE_TYPE(w, gtype)))
                    reinterpret_cast<Instance *>(w)->owner = nullptr;
            }

        private:
            static void instance_init(GTypeInstance *instance, gpointer)
            {
                GtkWidget *w          = reinterpret_cast<GtkWidget *>(instance);
                // A starting size until the first size request overwrites it.
                w->requisition.width  = 32;
                w->requisition.height = 32;
            }

            static void class_init(gpointer klass, gpointer)
            {
                GtkWidgetClass *widget_class = GTK_WIDGET_CLASS(klass);
                GtkObjectClass *object_class = GTK_OBJECT_CLASS(klass);
                Class          *own          = reinterpret_cast<Class *>(klass);

                // GObject has already copied the parent's class record into this one, so the slots
                // still hold the parent's handlers. They must be saved before being replaced; in
                // the reverse order the saved pointers would lead back to these functions and
                // recurse without end.
                own->parent_size_request   = widget_class->size_request;
                own->parent_destroy        = object_class->destroy;
                widget_class->size_request = size_request;
                widget_class->expose_event = expose_event;
                object_class->destroy      = destroy;
            }

            static Class *class_of(gpointer instance)
            {
                return reinterpret_cast<Class *>(G_TYPE_INSTANCE_GET_CLASS(instance, gtype, Class));
            }

            static void size_request(GtkWidget *widget, GtkRequisition *requisition)
            {
                g_return_if_fail(widget != nullptr);
                g_return_if_fail(requisition != nullptr);

                Class *klass = class_of(widget);
                // The parent fills in the requisition first, so the owner starts from its result:
                // a parent's 100 x 20 reaches resize() as w = 100, h = 20. With no owner the
                // parent's size stands.
                if (klass->parent_size_request != nullptr)
                    klass->parent_size_request(widget, requisition);

                long   w = requisition->width, h = requisition->height;
                Owner *owner = reinterpret_cast<Instance *>(widget)->owner;
                if (owner != nullptr)
                    owner->resize(w, h);
                requisition->width  = gint(w);
                requisition->height = gint(h);
            }

            static gboolean expose_event(GtkWidget *widget, GdkEventExpose *event)
            {
                g_assert(G_TYPE_CHECK_INSTANCE_TYPE(widget, gtype));

                Instance *self = reinterpret_cast<Instance *>(widget);
                if ((gtk_widget_is_drawable(widget)) && (self->owner != nullptr))
                {
                    // cairo runs under the same floating-point settings as the processing code.
                    dsp_context_t ctx;
                    dsp::start(&ctx);
                    self->owner->render();
                    dsp::finish(&ctx);
                }

                // Children come after render(), so they appear on top of the owner's painting. The
                // propagation reaches children without a window of their own; the others get their
                // own expose events.
                if ((self->expose_children) && (GTK_IS_CONTAINER(widget)))
                {
                    GList *list = gtk_container_get_children(GTK_CONTAINER(widget));
                    for (GList *item = list; item != nullptr; item = item->next)
                    {
                        if (GTK_IS_WIDGET(item->data))
                            gtk_container_propagate_expose(GTK_CONTAINER(widget), GTK_WIDGET(item->data), event);
                    }
                    // The list is a copy that belongs to the caller, while the widgets in it do
                    // not.
                    g_list_free(list);
                }
                return FALSE;
            }

            static void destroy(GtkObject *object)
            {
                g_return_if_fail(object != nullptr);
                g_return_if_fail(G_TYPE_CHECK_INSTANCE_TYPE(object, gtype));

                Instance *self = reinterpret_cast<Instance *>(object);
                // GTK may emit destroy more than once for an object. Clearing the pointer makes
                // sure the owner is told a single time, and before the parent's handler takes the
                // widget apart.
                if (self->owner != nullptr)
                {
                    self->owner->destroy();
                    self->owner = nullptr;
                }

                Class *klass = class_of(object);
                if (klass->parent_destroy != nullptr)
                    klass->parent_destroy(object);
            }
    };

    template <class Owner, class ParentInstance, class ParentClass>
    GType Gtk2PaintedType<Owner, ParentInstance, ParentClass>::gtype = 0;
}

#endif // URX_UI_GTK2_GTK2_PAINTED_TYPE_H_
