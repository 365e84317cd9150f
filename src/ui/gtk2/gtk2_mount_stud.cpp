/*
 * Paints a rack-mount panel with screws, a logo plate and its text in one of three layouts, and
 * opens a settings menu when the plate is clicked. The set method stores text, layout and colours,
 * resize turns text and layout into a minimum size, and draw paints the panel and records the
 * plate's rectangle in the logo_ fields. The mouse handlers test the pointer against that
 * rectangle, so hits depend on the last plate drawn. They also keep a mask of held buttons, from
 * which the pressed look follows. The menu handlers receive this object as their data pointer.
 */
#include <ui/gtk2/gtk2_mount_stud.h>

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <ui/gtk2/builtin_image.h>
#include <ui/numbers.h>
#include <ui/plugin_ui.h>

namespace urx
{
    static const char * const LOGO_FONT       = "Arial";
    static const char * const WIDEST_TEXT     = "WWW0"; // the plate is never narrower
    static const double       EAR_FONT_SIZE   = 16.0;
    static const double       TITLE_FONT_SIZE = 12.0;
    static const long         PLATE_PAD       = 5;

    // The logo_ fields start at -1, so until a plate has been drawn only the point (-1, -1) would
    // count as inside it. A null ui is accepted, and the theme colours are then not loaded.
    Gtk2MountStud::Gtk2MountStud(plugin_ui *ui):
        Gtk2CustomWidget(ui, W_MSTUD, GTK_TYPE_WIDGET),
        menu(nullptr), text(nullptr), angle(RIGHT_EAR), plate_height(32), buttons(0), pressed(false),
        logo_left(-1), logo_top(-1), logo_right(-1), logo_bottom(-1)
    {
        if (ui != nullptr)
        {
            bg_color.set(ui->theme(), C_BACKGROUND);
            color.set(ui->theme(), C_LOGO_FACE);
            text_color.set(ui->theme(), C_LOGO_TEXT);
        }

        menu = GTK_MENU(gtk_menu_new());
        // The menu lives as long as this widget, which destroys it.
        g_object_ref_sink(menu);

        // The handler type matches the GTK activate signal, so a new menu entry needs just a row
        // in items and a static handler.
        struct item_t
        {
                const char *label;
                void (*handler)(GtkWidget *, gpointer);
        };
        static const item_t items[] = {
            { "Export settings...", export_settings },
            { "Import settings...", import_settings },
            { "Toggle rack mount", toggle_hide }
        };
        for (const item_t &it : items)
        {
            GtkWidget *item = gtk_menu_item_new_with_label(it.label);
            // The handlers get a raw pointer to this object, so the menu must not outlive it.
            g_signal_connect(item, "activate", G_CALLBACK(it.handler), this);
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
            gtk_widget_show(item);
        }

        // This object owns both surfaces and the destructor releases them. An entry may be null,
        // which draw checks before it paints.
        logos[0] = load_image("pelo-logo.png");
        logos[1] = load_image("vemta-logo.png");
    }

    Gtk2MountStud::~Gtk2MountStud()
    {
        if (menu != nullptr)
        {
            // Destroying the menu makes other holders drop their references. The reference taken
            // in the constructor keeps the object valid during that call, so it must be released
            // afterwards.
            gtk_widget_destroy(GTK_WIDGET(menu));
            g_object_unref(menu);
            menu = nullptr;
        }
        free(text);
        text = nullptr;
        // The loop variable is a reference, so the assignment at the end clears the array entry
        // and not a copy.
        for (cairo_surface_t *&logo : logos)
        {
            if (logo != nullptr)
                cairo_surface_destroy(logo);
            logo = nullptr;
        }
    }

    void Gtk2MountStud::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_TEXT:
                // The old text is freed before the new one is copied, so value must not point into
                // the current text. An empty string is stored as null, which makes draw leave out
                // the plate.
                free(text);
                text = ((value != nullptr) && (value[0] != '\0')) ? strdup(value) : nullptr;
                break;
            case A_ANGLE:
            {
                int64_t v;
                // Negative or unparsable input leaves the layout as it was. Larger numbers wrap
                // into 0 to 2, so 7 becomes 1.
                if ((parse_int(value, &v)) && (v >= 0))
                    angle = long(v % 3);
                break;
            }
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
            default:
                Gtk2Widget::set(att, value);
                break;
        }
    }

    static void set_source(cairo_t *cr, const Color &c)
    {
        cairo_set_source_rgb(cr, c.red(), c.green(), c.blue());
    }

    static void add_stop(cairo_pattern_t *p, double offset, const Color &c)
    {
        cairo_pattern_add_color_stop_rgb(p, offset, c.red(), c.green(), c.blue());
    }

    // Later steps paint over earlier ones, so the background comes first, then the screws, the
    // plate, the images and the text. Without text, painting ends after the screws and the logo_
    // fields keep their values.
    void Gtk2MountStud::draw(cairo_t *cr)
    {
        // Signed sizes let the centring below go negative when the plate is larger than the
        // widget: a height of 30 and a plate of 42 give a top of -6 instead of a huge unsigned
        // number.
        const long W = long(width), H = long(height);

        set_source(cr, bg_color);
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_fill(cr);

        // The face stays selected for the whole call, and draw_text relies on it because it sets
        // just the size.
        cairo_select_font_face(cr, LOGO_FONT, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);

        if (angle != TITLE_BAR)
        {
            // The side shifts the slot angles: 3/16 and 7/16 of pi on the left ear, 5/16 and 9/16
            // of pi on the right.
            const long t  = (angle == LEFT_EAR) ? 0 : 1;
            const long sx = (angle == LEFT_EAR) ? 20 : W - 20;
            draw_screw(cr, size_t(sx), 12, float((t + 1) * M_PI / 8 + M_PI / 16));
            draw_screw(cr, size_t(sx), size_t(H - 12), float((t + 3) * M_PI / 8 + M_PI / 16));
            if (text == nullptr)
                return;

            cairo_set_font_size(cr, EAR_FONT_SIZE);
            cairo_text_extents_t widest, te;
            cairo_text_extents(cr, WIDEST_TEXT, &widest);
            cairo_text_extents(cr, text, &te);
            const long ww = long(widest.width), tw = long(te.width), th = long(te.height);
            // Short text does not shrink the plate. If the text is 30 wide and WIDEST_TEXT is 50,
            // the plate is 60 wide; text 12 high with a plate_height of 32 gives a height of 42.
            const long w = std::max(tw, ww) + 10;
            const long h = std::max(th, long(plate_height)) + 10;

            const long lx = (angle == LEFT_EAR) ? 8 : 3;
            const long ly = (H - h) >> 1;
            // The bounds are inclusive, hence the -1: a plate at 3 with width 50 covers columns 3
            // to 52. They must match what draw_plate receives, or clicks would miss the visible
            // plate.
            logo_left     = lx;
            logo_top      = ly;
            logo_right    = lx + w - 1;
            logo_bottom   = ly + h - 1;

            draw_plate(cr, lx, ly, w, h);

            cairo_surface_t *logo = logos[(angle == LEFT_EAR) ? 0 : 1];
            if (logo != nullptr)
            {
                const long iw = cairo_image_surface_get_width(logo);
                // The image is centred under the plate with a gap of 8 pixels. The source offset
                // places its top left corner, and the paint leaves the area outside the image
                // untouched.
                cairo_set_source_surface(cr, logo, lx + ((w - iw) >> 1), ly + h + 8);
                cairo_paint(cr);
            }

            draw_text(cr, lx, ly, w, h, EAR_FONT_SIZE);
            return;
        }

        draw_screw(cr, 18, 10, float(3 * M_PI / 16));
        // The clamp keeps a widget narrower than 18 pixels from wrapping in the unsigned
        // conversion: a width of 10 gives -8, which becomes 0.
        draw_screw(cr, size_t(std::max(W - 18, 0L)), 10, float(7 * M_PI / 16));
        if (text == nullptr)
            return;

        cairo_set_font_size(cr, TITLE_FONT_SIZE);
        cairo_text_extents_t widest, te;
        cairo_text_extents(cr, WIDEST_TEXT, &widest);
        cairo_text_extents(cr, text, &te);
        // The width takes 36 extra pixels beside the text before the common margin of 10. Text 80
        // wide gives 126, unless WIDEST_TEXT measures more than 116.
        const long w = std::max(long(te.width + 4 + 32), long(widest.width)) + 10;
        const long h = long(te.height + 4) + 10;

        const long lx = (W - w) >> 1;
        const long ly = (H - h) >> 1;
        logo_left     = lx;
        logo_top      = ly;
        logo_right    = lx + w - 1;
        logo_bottom   = ly + h - 1;

        draw_plate(cr, lx, ly, w, h);

        if (logos[0] != nullptr)
        {
            const long iw = cairo_image_surface_get_width(logos[0]);
            const long ih = cairo_image_surface_get_height(logos[0]);
            // The image ends 8 pixels before the plate: with the plate at 100 and an image 24
            // wide, it starts at 68 and ends at 92. Its middle is aligned with that of the plate.
            cairo_set_source_surface(cr, logos[0], lx - iw - 8, ly + ((h - ih) >> 1));
            cairo_paint(cr);
        }
        if (logos[1] != nullptr)
        {
            const long ih = cairo_image_surface_get_height(logos[1]);
            cairo_set_source_surface(cr, logos[1], lx + w + 8, ly + ((h - ih) >> 1));
            cairo_paint(cr);
        }

        draw_text(cr, lx, ly, w, h, TITLE_FONT_SIZE);
    }

    // Builds a bevel from four filled rounded rectangles, each one pixel further in and brighter
    // than the one before. The largest must be painted first, or it would hide the others.
    void Gtk2MountStud::draw_plate(cairo_t *cr, long lx, long ly, long w, long h)
    {
        Color       c(color);
        const float L   = c.lightness();
        const long  pad = PLATE_PAD;

        for (long i = 0; i < 4; ++i)
        {
            // The lightness rises in quarters: for L = 0.4 the layers use 0.1, 0.2, 0.3 and 0.4,
            // and the gradient begins at one and a half times that value.
            const float      k = (i + 1) * L / 4.0f;
            cairo_pattern_t *p = pressed ?
                cairo_pattern_create_radial(lx - w, ly + h, w / 4, lx - w, ly + h, w) :
                cairo_pattern_create_radial(lx + w, ly, w / 4, lx + w, ly, w);

            Color c0(c), c1(c);
            c0.lightness(1.5f * k);
            c1.lightness(k);
            add_stop(p, 0.0, c0);
            add_stop(p, 1.0, c1);
            cairo_set_source(cr, p);

            // The corner centres stay put while the radius falls from 5 to 2, which moves the
            // whole outline inwards. PLATE_PAD must stay above 3 to keep the last radius positive.
            const double r = double(pad - i);
            // Cairo joins an arc to the current point with a straight line. Those joins form the
            // sides here, and clearing the path first prevents a stray line into the first corner.
            cairo_new_path(cr);
            cairo_arc(cr, lx + pad, ly + pad, r, M_PI, 1.5 * M_PI);
            cairo_arc(cr, lx + w - pad, ly + pad, r, 1.5 * M_PI, 2.0 * M_PI);
            cairo_arc(cr, lx + w - pad, ly + h - pad, r, 0.0, 0.5 * M_PI);
            cairo_arc(cr, lx + pad, ly + h - pad, r, 0.5 * M_PI, M_PI);
            cairo_close_path(cr);
            cairo_fill(cr);
            // The context holds its own reference to its current source, so the local one can be
            // dropped in every pass.
            cairo_pattern_destroy(p);
        }
    }

    // Requires non-null text and a font face already selected on the context; draw provides both
    // before it calls.
    void Gtk2MountStud::draw_text(cairo_t *cr, long lx, long ly, long w, long h, double font_size)
    {
        Color c(text_color);
        if (pressed)
            c.darken(0.5f);

        cairo_set_font_size(cr, font_size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, text, &e);
        const long cx = lx + (w >> 1), cy = ly + (h >> 1);
        // Text is placed by its baseline, so the vertical bearing is taken out. With cy = 20, a
        // height of 10 and a bearing of -10, the baseline is 25 and the ink spans 15 to 25.
        cairo_move_to(cr, cx - (e.x_bearing + e.width) / 2, cy - e.height / 2 - e.y_bearing);
        set_source(cr, c);
        cairo_show_text(cr, text);
    }

    // Paints the hole, the head and the cross in that order around (sx, sy). The angle parameter,
    // in radians, hides the member of the same name, so the layout cannot be read here.
    void Gtk2MountStud::draw_screw(cairo_t *cr, size_t sx, size_t sy, float angle)
    {
        const double R = 8.0;
        const double x = double(sx), y = double(sy);

        // Slot hole: a horizontal stadium, darker towards its rim.
        cairo_set_line_width(cr, 1.0);
        Color       c(bg_color);
        const float L0 = c.lightness() + 0.5f;
        for (int i = 0; i < 4; ++i)
        {
            // The passes shrink as the lightness falls from L0 to zero: an L0 of 0.9 gives 0.9,
            // 0.6, 0.3 and 0.
            c.lightness(L0 * (3 - i) / 3.0f);
            Color            half(c.red() * 0.5f, c.green() * 0.5f, c.blue() * 0.5f);
            cairo_pattern_t *p = cairo_pattern_create_radial(x - R, y + R, R / 4, x - R, y + R, 2 * R);
            add_stop(p, 0.0, c);
            add_stop(p, 1.0, half);
            cairo_set_source(cr, p);
            cairo_new_path(cr);
            cairo_arc(cr, x + 0.75 * R, y, R - i, 1.5 * M_PI, 2.5 * M_PI);
            cairo_arc(cr, x - 0.75 * R, y, R - i, 0.5 * M_PI, 1.5 * M_PI);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }

        // Screw head: rings lit from the top right.
        Color       base(0.0f, 0.0f, 0.0f);
        const float Lb = base.lightness(), Lt = Lb + 0.2f;
        for (int i = 0; i <= 5; ++i)
        {
            Color ring(0.0f, 0.0f, 0.0f);
            // The sine makes the lightness rise and fall again across the six discs, whose radii
            // run from 10 to 5. With Lb = 0 and Lt = 0.2, step 3 gives about 0.114 and steps 0 and
            // 5 about 0.
            ring.lightness(i * (sinf(i * float(M_PI) / 5.0f) * (Lt - Lb) + Lb) / 5.0f);
            Color            half(ring.red() * 0.5f, ring.green() * 0.5f, ring.blue() * 0.5f);
            cairo_pattern_t *p = cairo_pattern_create_radial(x + R / 2, y - R / 2, 0, x + R / 2, y - R / 2, 1.5 * R);
            cairo_pattern_add_color_stop_rgb(p, 0.0, 1.0, 1.0, 1.0);
            add_stop(p, 1.0, half);
            cairo_set_source(cr, p);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, R + 2 - i, 0.0, 2.0 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }

        // Cross slot.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int j = 0; j < 3; ++j)
        {
            // The second stroke uses (-ds, dc), which is (dc, ds) turned by a right angle. At
            // angle 0 the arms are therefore exactly horizontal and vertical. Later passes are
            // shorter and thinner, so they lie inside the first.
            const double dc = cos(angle) * (R - j), ds = sin(angle) * (R - j);
            Color        white(1.0f, 1.0f, 1.0f);
            white.blend(0.5f, 0.5f, 0.5f, j / 3.0f);
            cairo_set_line_width(cr, 3 - j);
            cairo_pattern_t *p = cairo_pattern_create_radial(x - R / 2, y + R / 2, 0, x - R / 2, y + R / 2, 1.5 * R);
            add_stop(p, 0.0, white);
            cairo_pattern_add_color_stop_rgb(p, 1.0, 0.0, 0.0, 0.0);
            cairo_set_source(cr, p);
            cairo_new_path(cr);
            cairo_move_to(cr, x + dc, y + ds);
            cairo_line_to(cr, x - dc, y - ds);
            cairo_move_to(cr, x - ds, y + dc);
            cairo_line_to(cr, x + ds, y - dc);
            cairo_stroke(cr);
            cairo_pattern_destroy(p);
        }
    }

    // Both arguments are minimums on entry and are only ever raised.
    void Gtk2MountStud::resize(size_t &w, size_t &h)
    {
        // Text can be measured only through a cairo context, and none is passed in here. One pixel
        // is enough, since nothing is painted.
        cairo_surface_t *s  = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t         *cr = cairo_create(s);
        cairo_select_font_face(cr, LOGO_FONT, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);

        // The length is counted in bytes. Text of up to four bytes is measured as WIDEST_TEXT, so
        // changing between such labels does not change the requested size.
        const char          *sample = ((text != nullptr) && (strlen(text) > 4)) ? text : WIDEST_TEXT;
        cairo_text_extents_t e;
        if (angle != TITLE_BAR)
        {
            cairo_set_font_size(cr, EAR_FONT_SIZE);
            cairo_text_extents(cr, sample, &e);
            w = std::max(w, size_t(22 + e.width));
            // With a plate_height of 32 and lower text this asks for 72 pixels. The plate itself
            // then takes 42, which leaves 15 above and below it.
            h = std::max(h, size_t(std::max(e.height, double(plate_height)) + 40));
        }
        else
        {
            cairo_set_font_size(cr, TITLE_FONT_SIZE);
            cairo_text_extents(cr, sample, &e);
            w = std::max(w, size_t(e.width + 12 + 32));
            h = std::max(h, size_t(std::max(e.height + 12, 20.0)));
        }

        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }

    bool Gtk2MountStud::mouse_over_logo(long x, long y) const
    {
        return (logo_left <= x) && (x <= logo_right) && (logo_top <= y) && (y <= logo_bottom);
    }

    void Gtk2MountStud::update_pressed(long x, long y)
    {
        // Bit n stands for button n, so the mask must be exactly 2: button 1 alone. Pressing
        // button 3 as well gives 10 and lifts the plate. A press that began outside counts once
        // the pointer moves onto the plate.
        const bool p = (buttons == (size_t(1) << 1)) && (mouse_over_logo(x, y));
        // Motion events arrive often, so a redraw is requested only when the look changes.
        if (p == pressed)
            return;
        pressed = p;
        markRedraw();
    }

    // Buttons beyond the width of the mask are not tracked.
    static bool trackable(size_t button)
    {
        // Shifting by the full width of the type or more is undefined in C++.
        return button < sizeof(size_t) * 8;
    }

    void Gtk2MountStud::button_press(long x, long y, size_t, size_t button)
    {
        if (trackable(button))
            buttons |= size_t(1) << button;
        update_pressed(x, y);
    }

    void Gtk2MountStud::motion(long x, long y, size_t)
    {
        update_pressed(x, y);
    }

    void Gtk2MountStud::button_release(long x, long y, size_t, size_t button)
    {
        // The bit must be cleared first: the pressed look and the menu test below both depend on
        // the remaining buttons.
        if (trackable(button))
            buttons &= ~(size_t(1) << button);
        update_pressed(x, y);

        // Button 1 must be the last one released. If it goes up while button 3 is held, neither
        // that release nor the later one of button 3 opens the menu.
        if ((buttons == 0) && (button == 1) && (menu != nullptr) && (mouse_over_logo(x, y)))
            gtk_menu_popup(menu, nullptr, nullptr, nullptr, nullptr, 1, 0);
    }

    // A file chooser for the settings menu; the chosen name, to be freed
    // with g_free, or null when the user cancels.
    static gchar *choose_file(const char *title, GtkFileChooserAction action, bool confirm_overwrite)
    {
        GtkWidget *dialog = gtk_file_chooser_dialog_new(title, nullptr, action,
                                                        GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL,
                                                        GTK_STOCK_OPEN, GTK_RESPONSE_ACCEPT,
                                                        (char *) nullptr);
        gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), confirm_overwrite);
        gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);

        gchar *name = nullptr;
        // This call blocks in a nested main loop, so other callbacks can run before it returns.
        // The name must be read before the dialog is destroyed, and it can be null even after
        // acceptance if the choice has no local path.
        if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT)
            name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
        gtk_widget_destroy(dialog);
        return name;
    }

    void Gtk2MountStud::export_settings(GtkWidget *, gpointer data)
    {
        Gtk2MountStud *self = static_cast<Gtk2MountStud *>(data);
        gchar         *name = choose_file("Export Settings", GTK_FILE_CHOOSER_ACTION_SAVE, true);
        if (name == nullptr)
            return;
        if ((self->ui != nullptr) && (!self->ui->export_settings(name)))
            fprintf(stderr, "[ERR] Could not export settings to %s\n", name);
        g_free(name);
    }

    void Gtk2MountStud::import_settings(GtkWidget *, gpointer data)
    {
        Gtk2MountStud *self = static_cast<Gtk2MountStud *>(data);
        gchar         *name = choose_file("Import Settings", GTK_FILE_CHOOSER_ACTION_OPEN, false);
        if (name == nullptr)
            return;
        if (self->ui != nullptr)
        {
            // Clearing errno keeps an error left by an earlier call out of the message. If it is
            // still 0 after a failure, the generic text is printed.
            errno = 0;
            if (!self->ui->import_settings(name))
                fprintf(stderr, "[ERR] Could not import settings from %s: %s\n", name,
                        (errno != 0) ? strerror(errno) : "unreadable file");
        }
        g_free(name);
    }

    void Gtk2MountStud::toggle_hide(GtkWidget *, gpointer data)
    {
        Gtk2MountStud *self = static_cast<Gtk2MountStud *>(data);
        IUIPort       *p    = self->visibility_port;
        if (p == nullptr)
            return;
        // Values from 0.5 up count as on, so 0.7 becomes 0 and 0.3 becomes 1. The value is set
        // before notifyAll, so that listeners can read the new state.
        p->setValue((p->getValue() >= 0.5f) ? 0.0f : 1.0f);
        p->notifyAll();
    }
}
