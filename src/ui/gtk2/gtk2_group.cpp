/*
 * Paints a rounded frame with a title tab over a GtkFrame whose own label just holds space for the
 * title. The attributes set text, colours and border, end() turns the border into an inset for the
 * child, resize() raises a size request to what frame and title need, and render() paints directly
 * on the widget's window. These three share corner(), so a change there moves the child, the
 * minimum size and the title together.
 */
#include <ui/gtk2/gtk2_group.h>

#include <math.h>
#include <algorithm>
#include <stdlib.h>
#include <string.h>
#include <ui/gtk2/gtk2_attributes.h>
#include <ui/plugin_ui.h>

namespace urx
{
    // render() and resize() must measure with the same font size, or the reserved space no longer
    // fits the painted title.
    static const double TITLE_FONT_SIZE = 12.0;

    Gtk2Group::Gtk2Group(plugin_ui *ui):
        Gtk2Widget(ui, W_GROUP), text(nullptr), border(2), radius(10)
    {
        if (ui != nullptr)
        {
            color.set(ui->theme(), C_GROUP_COLOR);
            text_color.set(ui->theme(), C_GROUP_TEXT);
            bg_color.set(ui->theme(), C_BACKGROUND);
        }
        gtk_widget = impl_t::create(this, true, GTK_TYPE_FRAME, "GtkFrame");
    }

    Gtk2Group::~Gtk2Group()
    {
        impl_t::forget(gtk_widget);
        gtk_widget = nullptr;
        // The title is a strdup() copy owned by this object.
        free(text);
        text = nullptr;
    }

    void Gtk2Group::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_TEXT:
                // The old copy is freed before the new one is made, so value must not point into
                // the current title. Null removes the title.
                free(text);
                text = (value != nullptr) ? strdup(value) : nullptr;
                // The frame's own label only reserves the title row; the
                // title itself is painted by render().
                if (gtk_widget != nullptr)
                    gtk_frame_set_label(GTK_FRAME(gtk_widget), " ");
                break;
            case A_COLOR:
                if (ui != nullptr)
                    color.set(ui->theme(), value);
                break;
            case A_TEXT_COLOR:
                if (ui != nullptr)
                    text_color.set(ui->theme(), value);
                break;
            case A_BG_COLOR:
                if (ui != nullptr)
                    bg_color.set(ui->theme(), value);
                break;
            case A_BORDER:
                parse_length(value, &border);
                break;
            default:
                Gtk2Widget::set(att, value);
                break;
        }
    }

    // Room to keep clear of a rounded corner, in whole pixels: radius 10 gives lround(7.07) + 1 =
    // 8.
    long Gtk2Group::corner() const
    {
        return lround(radius * M_SQRT2 * 0.5) + 1;
    }

    void Gtk2Group::end()
    {
        if (gtk_widget != nullptr)
            gtk_container_set_border_width(GTK_CONTAINER(gtk_widget), guint(corner() + long(border)));
    }

    static void set_source(cairo_t *cr, const Color &c)
    {
        cairo_set_source_rgb(cr, c.red(), c.green(), c.blue());
    }

    void Gtk2Group::render()
    {
        if (gtk_widget == nullptr)
            return;
        // There is no window until the widget is realized, and then nothing can be painted.
        GdkWindow *window = gtk_widget_get_window(gtk_widget);
        if (window == nullptr)
            return;

        GtkAllocation a;
        gtk_widget_get_allocation(gtk_widget, &a);
        const double b = double(border), r = double(radius);
        const double w = a.width - 2.0 * b, h = a.height - 2.0 * b;
        const long   n = corner();

        cairo_t *cr = gdk_cairo_create(window);
        // Cairo reports failure through a context in an error state rather than a null pointer, so
        // it still has to be destroyed.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        {
            cairo_destroy(cr);
            return;
        }

        cairo_save(cr);
        set_source(cr, bg_color);
        cairo_rectangle(cr, a.x, a.y, w, h);
        cairo_fill(cr);

        cairo_translate(cr, a.x + b, a.y + b);
        // The outline runs one unit inside the w by h area, so a line two units wide just touches
        // its edge without crossing it.
        cairo_set_line_width(cr, 2.0);
        set_source(cr, color);

        // Outline: sharp top-left corner, the other three rounded.
        cairo_move_to(cr, 1, 1);
        cairo_line_to(cr, w - r - 1, 1);
        // Cairo angles grow clockwise here because y points down: 1.5 pi is the top of the circle
        // and 2 pi its right side. Each arc also joins itself to the line before it.
        cairo_arc(cr, w - r - 1, r + 1, r, 1.5 * M_PI, 2.0 * M_PI);
        cairo_line_to(cr, w - 1, h - r - 1);
        cairo_arc(cr, w - r - 1, h - r - 1, r, 0.0, 0.5 * M_PI);
        cairo_line_to(cr, r + 1, h - 1);
        cairo_arc(cr, r + 1, h - r - 1, r, 0.5 * M_PI, M_PI);
        cairo_close_path(cr);
        cairo_stroke(cr);

        if ((text != nullptr) && (text[0] != '\0'))
        {
            cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, TITLE_FONT_SIZE);

            cairo_text_extents_t te, tall;
            cairo_text_extents(cr, text, &te);
            cairo_text_extents(cr, "Wpg", &tall);

            const double tw = te.width + 2 * n;
            // y_bearing is negative for text above the baseline, so this adds its height.
            // Measuring a fixed sample keeps the tab equally high for all titles.
            const double th = n - tall.y_bearing;
            // Length of the straight right side above the rounded corner. With th = 17 and r = 10
            // it is 6, and the line ends at y = 7, where the arc starts.
            const double d  = th - 1 - r;

            // Title tab in the outline's colour.
            cairo_move_to(cr, 1, 1);
            cairo_line_to(cr, tw, 1);
            if (d > 0)
                cairo_line_to(cr, tw, 1 + d);
            cairo_arc(cr, tw - r, th - r, r, 0.0, 0.5 * M_PI);
            cairo_line_to(cr, 1, th);
            cairo_close_path(cr);
            cairo_fill(cr);

            cairo_move_to(cr, 1 + n / 2, th - n / 2);
            set_source(cr, text_color);
            cairo_show_text(cr, text);
        }

        cairo_restore(cr);
        cairo_destroy(cr);
    }

    void Gtk2Group::resize(long &w, long &h)
    {
        // With radius 10 and border 2 this is (8 + 2 + 1) * 3 = 33, which the rounding at the end
        // turns into 40 for a group without a title.
        const long p     = (corner() + long(border) + 1) * 3;
        long       w_min = p, h_min = p;

        if ((text != nullptr) && (text[0] != '\0'))
        {
            // Measuring text needs a cairo context but no window, so a one-pixel scratch image
            // serves.
            cairo_surface_t *s  = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
            cairo_t         *cr = cairo_create(s);
            cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, TITLE_FONT_SIZE);
            cairo_text_extents_t te, tall;
            cairo_text_extents(cr, text, &te);
            cairo_text_extents(cr, "Wpg", &tall);
            cairo_destroy(cr);
            cairo_surface_destroy(s);

            w_min = p + long(te.width);
            h_min = p + long(tall.height);
        }

        w = std::max(w, w_min);
        h = std::max(h, h_min);
        // Rounds up to a multiple of 8; 40 stays 40 and 41 becomes 48.
        w = (w + 7) & ~7L;
        h = (h + 7) & ~7L;
    }

    // The null checks in set(), end() and render() skip their GTK calls from here on.
    void Gtk2Group::destroy()
    {
        gtk_widget = nullptr;
    }
}
