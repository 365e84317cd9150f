/*
 * Shows an enumerated port as a drop-down list: GTK supplies the popup, and the closed box is
 * painted here with cairo. The GObject instance and the C++ owner point at each other, and
 * whichever goes first clears the link. end() fills the list from the port's metadata and only
 * then connects the "changed" signal. After that a user's choice runs through changed() to the
 * port, and a port change runs through notify() to the selected row, with the signal blocked so
 * that it does not echo.
 */
#include <ui/gtk2/gtk2_combo_box.h>

#include <math.h>
#include <dsp/dsp.h>
#include <metadata/port_list.h>
#include <metadata/units.h>
#include <ui/gtk2/gtk2_type_name.h>
#include <ui/numbers.h>
#include <ui/plugin_ui.h>
#include <ui/ui_port.h>

#include "gtk2_cairo_color.h"

namespace urx
{
    namespace
    {
        const char * const NO_SELECTION = "----------------";
        const char * const FONT_FACE    = "Sans";
        const double       FONT_SIZE    = 12.0;

        // The real GTK combo box behind the widget: GTK's popup list, our
        // painting of the closed box.
        struct Gtk2ComboBoxImpl
        {
                // Has to stay the first member, since GObject and GTK treat a pointer to this
                // structure as a GtkComboBox.
                GtkComboBox   parent;
                Gtk2ComboBox *owner;     // null once either side has gone
                gboolean      propagate; // let the children paint themselves too
        };

        struct Gtk2ComboBoxClass
        {
                GtkComboBoxClass parent_class;
                void (*parent_size_request)(GtkWidget *widget, GtkRequisition *req);
                void (*parent_destroy)(GtkObject *object);
        };

        GType Gtk2ComboBoxImpl_get_type();

        inline Gtk2ComboBoxImpl *impl_cast(gpointer p)
        {
            return (G_TYPE_CHECK_INSTANCE_TYPE(p, Gtk2ComboBoxImpl_get_type())) ?
                reinterpret_cast<Gtk2ComboBoxImpl *>(p) :
                nullptr;
        }

        inline Gtk2ComboBoxClass *impl_class(gpointer p)
        {
            return G_TYPE_INSTANCE_GET_CLASS(p, Gtk2ComboBoxImpl_get_type(), Gtk2ComboBoxClass);
        }

        // GTK may emit destroy more than once on one object; clearing owner makes later runs skip
        // it.
        void Gtk2ComboBoxImpl_destroy(GtkObject *object)
        {
            g_return_if_fail(object != nullptr);
            Gtk2ComboBoxImpl *_this = impl_cast(object);
            g_return_if_fail(_this);

            if (_this->owner != nullptr)
            {
                _this->owner->destroy();
                _this->owner = nullptr;
            }
            Gtk2ComboBoxClass *klass = impl_class(object);
            if (klass->parent_destroy != nullptr)
                klass->parent_destroy(object);
        }

        void Gtk2ComboBoxImpl_size_request(GtkWidget *widget, GtkRequisition *req)
        {
            Gtk2ComboBoxImpl *_this = impl_cast(widget);
            if ((_this == nullptr) || (req == nullptr))
                return;

            // GTK's own request comes first, because the owner's resize() takes that result as its
            // starting size and may enlarge or replace it.
            Gtk2ComboBoxClass *klass = impl_class(widget);
            if (klass->parent_size_request != nullptr)
                klass->parent_size_request(widget, req);
            if (_this->owner == nullptr)
                return;

            long w = req->width, h = req->height;
            _this->owner->resize(w, h);
            req->width  = gint(w);
            req->height = gint(h);
        }

        // Does not chain to the parent's expose handler, so GTK's own look of the closed box is
        // not painted. The constructor passes propagate as false, which leaves the children
        // unpainted too.
        gboolean Gtk2ComboBoxImpl_expose(GtkWidget *widget, GdkEventExpose *event)
        {
            g_assert(G_TYPE_CHECK_INSTANCE_TYPE(widget, Gtk2ComboBoxImpl_get_type()));
            Gtk2ComboBoxImpl *_this = reinterpret_cast<Gtk2ComboBoxImpl *>(widget);

            if ((gtk_widget_is_drawable(widget)) && (_this->owner != nullptr))
            {
                // Drawing runs under the same floating-point mode as processing.
                dsp_context_t ctx;
                dsp::start(&ctx);
                _this->owner->render();
                dsp::finish(&ctx);
            }

            if ((_this->propagate) && (GTK_IS_CONTAINER(widget)))
            {
                GList *children = gtk_container_get_children(GTK_CONTAINER(widget));
                for (GList *it = children; it != nullptr; it = it->next)
                    gtk_container_propagate_expose(GTK_CONTAINER(widget), GTK_WIDGET(it->data), event);
                g_list_free(children);
            }
            return FALSE;
        }

        void Gtk2ComboBoxImpl_class_init(gpointer klass, gpointer)
        {
            Gtk2ComboBoxClass *c  = static_cast<Gtk2ComboBoxClass *>(klass);
            GtkWidgetClass    *wc = GTK_WIDGET_CLASS(klass);
            GtkObjectClass    *oc = GTK_OBJECT_CLASS(klass);

            // Saving must come before the overrides below: a pointer read afterwards would be our
            // own handler, and chaining up would recurse without end.
            c->parent_size_request = wc->size_request;
            c->parent_destroy      = oc->destroy;
            wc->expose_event       = Gtk2ComboBoxImpl_expose;
            wc->size_request       = Gtk2ComboBoxImpl_size_request;
            oc->destroy            = Gtk2ComboBoxImpl_destroy;
        }

        void Gtk2ComboBoxImpl_init(GTypeInstance *instance, gpointer)
        {
            GtkWidget *w          = GTK_WIDGET(instance);
            w->requisition.width  = 32;
            w->requisition.height = 32;
        }

        GType Gtk2ComboBoxImpl_get_type()
        {
            static GType type = 0;
            if (type != 0)
                return type;

            static const GTypeInfo info = {
                sizeof(Gtk2ComboBoxClass),
                nullptr, nullptr,
                Gtk2ComboBoxImpl_class_init,
                nullptr, nullptr,
                sizeof(Gtk2ComboBoxImpl),
                0,
                Gtk2ComboBoxImpl_init,
                nullptr
            };

            type = gtk2_register_versioned_type(GTK_TYPE_COMBO_BOX, "CustomGtkComboBox", &info);
            return type;
        }

        GtkWidget *Gtk2ComboBoxImpl_new(Gtk2ComboBox *owner, bool propagate)
        {
            gpointer          obj   = g_object_new(Gtk2ComboBoxImpl_get_type(), nullptr);
            Gtk2ComboBoxImpl *_this = impl_cast(obj);
            if (_this == nullptr)
                return nullptr;
            _this->owner     = owner;
            _this->propagate = propagate;
            return GTK_WIDGET(obj);
        }

        // Only cuts the link to the owner; the GTK widget is neither destroyed nor unreferenced.
        // With owner null it keeps GTK's size request and skips render().
        void Gtk2ComboBoxImpl_delete(GtkWidget *widget)
        {
            Gtk2ComboBoxImpl *_this = (widget != nullptr) ? impl_cast(widget) : nullptr;
            if (_this != nullptr)
                _this->owner = nullptr;
        }
    }

    Gtk2ComboBox::Gtk2ComboBox(plugin_ui *ui):
        Gtk2Widget(ui, W_COMBO),
        renderer(nullptr), store(nullptr), port(nullptr), min(0.0f), max(0.0f), step(0.0f),
        handler(0), width(0), height(0)
    {
        store      = gtk_list_store_new(1, G_TYPE_STRING);
        gtk_widget = Gtk2ComboBoxImpl_new(this, false);
        renderer   = gtk_cell_renderer_text_new();

        if (gtk_widget != nullptr)
        {
            // The combo box takes its own reference to the model; the one from gtk_list_store_new
            // stays with this object until the destructor.
            gtk_combo_box_set_model(GTK_COMBO_BOX(gtk_widget), GTK_TREE_MODEL(store));
            gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(gtk_widget), renderer, TRUE);
            gtk_cell_layout_set_attributes(GTK_CELL_LAYOUT(gtk_widget), renderer, "text", 0, nullptr);
        }

        if (ui != nullptr)
        {
            color.set(ui->theme(), C_LABEL_TEXT);
            text_color.set(ui->theme(), C_BACKGROUND);
            bg_color.set(ui->theme(), C_BACKGROUND);
        }
    }

    Gtk2ComboBox::~Gtk2ComboBox()
    {
        if (gtk_widget != nullptr)
        {
            Gtk2ComboBoxImpl_delete(gtk_widget);
            gtk_widget = nullptr;
        }
        if (store != nullptr)
        {
            g_object_unref(store);
            store = nullptr;
        }
    }

    void Gtk2ComboBox::set(widget_attribute_t att, const char *text)
    {
        int64_t n;
        switch (att)
        {
            // Text that does not parse leaves the earlier size. Both sizes are extra space that
            // resize() adds to the text measure.
            case A_WIDTH:
                if (parse_int(text, &n))
                    width = long(n);
                break;
            case A_HEIGHT:
                if (parse_int(text, &n))
                    height = long(n);
                break;
            case A_COLOR:
                if (ui != nullptr)
                    color.set(ui->theme(), text);
                break;
            case A_TEXT_COLOR:
                if (ui != nullptr)
                    text_color.set(ui->theme(), text);
                break;
            case A_BG_COLOR:
                if (ui != nullptr)
                    bg_color.set(ui->theme(), text);
                break;
            case A_ID:
                port = (ui != nullptr) ? ui->port(text) : nullptr;
                if (port != nullptr)
                    port->bind(this);
                break;
            default:
                Gtk2Widget::set(att, text);
                break;
        }
    }

    // Reads the range for any unit, but adds rows only for enumerations. Rows are appended without
    // clearing the store, so a second run would list the items twice.
    void Gtk2ComboBox::apply_metadata_params(const port_t *p)
    {
        if (p == nullptr)
            return;
        get_port_parameters(p, &min, &max, &step);
        if ((p->unit != UNIT_ENUM) || (p->items == nullptr))
            return;

        // Comparing truncated integers avoids an exact float comparison. With min = 1, step = 1
        // and a port value of 3, row 2 gives 2 * 1 + 1 = 3 and becomes active.
        int32_t cur = truncate_value((port != nullptr) ? port->getValue() : min);
        for (size_t i = 0; p->items[i] != nullptr; ++i)
        {
            GtkTreeIter iter;
            gtk_list_store_append(store, &iter);
            gtk_list_store_set(store, &iter, 0, p->items[i], -1);
            if (truncate_value(float(i) * step + min) == cur)
                gtk_combo_box_set_active_iter(GTK_COMBO_BOX(gtk_widget), &iter);
        }
    }

    void Gtk2ComboBox::end()
    {
        Gtk2Widget::end();
        if (gtk_widget == nullptr)
            return;
        if ((port != nullptr) && (port->metadata() != nullptr))
            apply_metadata_params(port->metadata());
        // Connected last, so that the initial selection made above does not run changed() and
        // write to the port.
        handler = g_signal_connect_data(gtk_widget, "changed", G_CALLBACK(value_changed), this, nullptr, GConnectFlags(0));
    }

    void Gtk2ComboBox::value_changed(GtkComboBox *, void *self)
    {
        if (self != nullptr)
            static_cast<Gtk2ComboBox *>(self)->changed();
    }

    // Turns the active row into a value: with min = 1 and step = 0.5, row 3 writes 2.5. A negative
    // index means no row is active, and the port is left as it is.
    void Gtk2ComboBox::changed()
    {
        if ((gtk_widget == nullptr) || (port == nullptr))
            return;
        gint i = gtk_combo_box_get_active(GTK_COMBO_BOX(gtk_widget));
        if (i < 0)
            return;
        port->setValue(i * step + min);
        port->notifyAll();
    }

    // The inverse of changed(): with min = 1 and step = 0.5, a value of 2.5 gives (2.5 - 1) / 0.5
    // = 3. Before end() has filled the store there are no rows, so the result is -1.
    gint Gtk2ComboBox::item_index(float value) const
    {
        // A step of 0, a value that is not finite or one outside the items
        // selects nothing.
        if (step == 0.0f)
            return -1;
        float t    = truncf((value - min) / step);
        gint  rows = gtk_tree_model_iter_n_children(GTK_TREE_MODEL(store), nullptr);
        // Checked as a float before the cast, since converting NaN or an out of range float to
        // gint is undefined. NaN would pass both comparisons, hence isfinite.
        if ((!isfinite(t)) || (t < 0.0f) || (t >= float(rows)))
            return -1;
        return gint(t);
    }

    void Gtk2ComboBox::notify(IUIPort *p)
    {
        Gtk2Widget::notify(p);
        if ((p == nullptr) || (p != port) || (gtk_widget == nullptr))
            return;

        // Following the port is not a choice of the user: nothing is written back.
        gint i = item_index(p->getValue());
        if (handler != 0)
            g_signal_handler_block(gtk_widget, handler);
        gtk_combo_box_set_active(GTK_COMBO_BOX(gtk_widget), i);
        if (handler != 0)
            g_signal_handler_unblock(gtk_widget, handler);
    }

    // Called from the GTK side's destroy handler. A repeated call does no harm because handler is
    // already 0, and the store is kept for the destructor.
    void Gtk2ComboBox::destroy()
    {
        if ((handler != 0) && (g_signal_handler_is_connected(gtk_widget, handler)))
            g_signal_handler_disconnect(gtk_widget, handler);
        handler    = 0;
        gtk_widget = nullptr;
    }

    // w and h come in as GTK's request and go out as the final size. With width = 0 the text only
    // sets a minimum: a text width of 28 gives 16 + 28 = 44, so a request of 60 stays. With width
    // = 100 the result is 144 whatever GTK asked for. Height follows the same rule with a margin
    // of 6.
    void Gtk2ComboBox::resize(long &w, long &h)
    {
        // Text is measured on a throwaway 1 by 1 image, so no window is needed; the sample has a
        // capital and descenders to cover the line height.
        cairo_surface_t *s  = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t         *cr = cairo_create(s);
        cairo_select_font_face(cr, FONT_FACE, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, FONT_SIZE);
        cairo_text_extents_t te;
        cairo_text_extents(cr, "Wpg", &te);
        cairo_destroy(cr);
        cairo_surface_destroy(s);

        long tw = width + 16 + long(te.width);
        long th = height + 6 + long(te.height);
        if ((w < tw) || (width != 0))
            w = tw;
        if ((h < th) || (height != 0))
            h = th;
    }

    void Gtk2ComboBox::render()
    {
        if (gtk_widget == nullptr)
            return;
        GdkWindow *window = gtk_widget_get_window(gtk_widget);
        if (window == nullptr)
            return;

        // A combo box has no window of its own and paints into its parent's, hence the
        // allocation's x and y in the coordinates below.
        GtkAllocation a;
        gtk_widget_get_allocation(gtk_widget, &a);
        double       x = a.x, y = a.y, w = a.width, h = a.height;
        long         half_h = a.height / 2;
        const double r      = 5.0;

        cairo_t *cr = gdk_cairo_create(window);
        gtk2::set_source(cr, bg_color);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);

        // Body: square top left corner, the other three rounded.
        gtk2::set_source(cr, color);
        cairo_move_to(cr, x, y);
        // cairo joins each arc to the previous point with a straight line, which draws the edges.
        // Angles run clockwise from the right, so 1.5 pi to 2 pi is the top right corner.
        cairo_arc(cr, x + w - 1 - r, y + r, r, 1.5 * M_PI, 2.0 * M_PI);
        cairo_arc(cr, x + w - 1 - r, y + h - 1 - r, r, 0.0, 0.5 * M_PI);
        cairo_arc(cr, x + r, y + h - 1 - r, r, 0.5 * M_PI, M_PI);
        cairo_close_path(cr);
        cairo_fill(cr);

        gtk2::set_source(cr, bg_color);
        cairo_move_to(cr, x + w - 14, y);
        cairo_line_to(cr, x + w - 14, y + h - 1);
        cairo_stroke(cr);

        // A diamond centred 7 units from the right edge: for w = 100 its side points are at 89 and
        // 97. The line then drawn across it in the body colour splits it into an up and a down
        // arrow.
        cairo_move_to(cr, x + w - 7, y + r);
        cairo_line_to(cr, x + w - r + 2, y + half_h);
        cairo_line_to(cr, x + w - 7, y + h - r - 1);
        cairo_line_to(cr, x + w - 16 + r, y + half_h);
        cairo_close_path(cr);
        cairo_fill(cr);
        gtk2::set_source(cr, color);
        cairo_move_to(cr, x + w - r + 2, y + half_h);
        cairo_line_to(cr, x + w - 16 + r, y + half_h);
        cairo_stroke(cr);

        // Keeps long text off the arrows. With r = 5 and w = 100 the clip starts at 3 and is 100 -
        // 15 - 6 = 79 wide, ending at 82, short of the separator at 86.
        cairo_rectangle(cr, x + r - 2, y + r - 2, w - 15 + 2 * (2 - r), h - 1 + 2 * (2 - r));
        cairo_clip(cr);

        gchar      *text = nullptr;
        GtkTreeIter iter;
        // gtk_tree_model_get returns a copy of the string that has to be freed; with no active row
        // text stays null, which g_free accepts.
        if (gtk_combo_box_get_active_iter(GTK_COMBO_BOX(gtk_widget), &iter))
            gtk_tree_model_get(GTK_TREE_MODEL(store), &iter, 0, &text, -1);

        cairo_select_font_face(cr, FONT_FACE, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, FONT_SIZE);
        cairo_move_to(cr, x + r, y + half_h + r);
        gtk2::set_source(cr, text_color);
        cairo_show_text(cr, (text != nullptr) ? text : NO_SELECTION);
        g_free(text);
        cairo_destroy(cr);
    }
}
