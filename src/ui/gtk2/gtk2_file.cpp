/*
 * Shows a file slot with a waveform preview and lets the user pick the file with the mouse. set()
 * ties attributes to ports, whose values render_graph() reads afresh at each redraw, and notify()
 * requests a redraw when one of those ports reports. A completed left click opens a file dialog,
 * and the chosen path goes through set_file() to the path port. draw() paints the background and a
 * bevelled frame, then the preview from an offscreen surface, and last the highlight from
 * draw_glass(). The buttons mask and the pressed flag carry the click state between the mouse
 * handlers, and pressed also changes how the frame and preview look.
 */
#include <ui/gtk2/gtk2_file.h>

#include <math.h>
#include <stdint.h>
#include <string.h>
#include <core/mesh.h>
#include <core/status.h>
#include <ui/numbers.h>
#include <ui/plugin_ui.h>
#include <ui/ui_port.h>

namespace urx
{
    Gtk2File::Gtk2File(plugin_ui *ui):
        Gtk2CustomWidget(ui, W_FILE, GTK_TYPE_WIDGET),
        color(ui->theme(), C_GLASS), bg_color(ui->theme(), C_BACKGROUND),
        axis_color(ui->theme(), C_GRAPH_LINE), left_color(ui->theme(), C_LEFT_CHANNEL),
        right_color(ui->theme(), C_RIGHT_CHANNEL), mono_color(ui->theme(), C_MIDDLE_CHANNEL),
        fade_color(ui->theme(), C_YELLOW), text_color(ui->theme(), C_LABEL_TEXT),
        glass(nullptr), screen_width(128), screen_height(49), buttons(0), radius(12), border(4),
        pressed(false)
    {
        // A null slot means that no port is bound. The drawing code tests for it and falls back to
        // defaults, so no slot may stay uninitialised.
        for (size_t i = 0; i < P_TOTAL; ++i)
            ports[i] = nullptr;
    }

    Gtk2File::~Gtk2File()
    {
        if (glass != nullptr)
        {
            cairo_surface_destroy(glass);
            glass = nullptr;
        }
    }

    void Gtk2File::notify(IUIPort *port)
    {
        IWidget::notify(port);
        // Unbound slots are null, so a null port would match them without the first test. The
        // break keeps a port that is bound to two attributes from causing two redraws.
        for (size_t i = 0; i < P_TOTAL; ++i)
            if ((port != nullptr) && (port == ports[i]))
            {
                markRedraw();
                break;
            }
    }

    void Gtk2File::set(widget_attribute_t att, const char *value)
    {
        // Each case that reaches the binding code below sets a real slot first; the others return.
        // P_TOTAL itself must not be used as an index.
        size_t index = P_TOTAL;
        switch (att)
        {
            case A_WIDTH:
            case A_HEIGHT:
            {
                // These attributes size the preview alone; resize() adds the frame around it. Text
                // that does not parse leaves the old size.
                int64_t v;
                if (parse_int(value, &v))
                    ((att == A_WIDTH) ? screen_width : screen_height) = size_t(v);
                return;
            }
            case A_COLOR: color.set(ui->theme(), value); return;
            case A_BG_COLOR: bg_color.set(ui->theme(), value); return;
            case A_ID: index = P_PATH; break;
            case A_HEAD_ID: index = P_HEAD; break;
            case A_TAIL_ID: index = P_TAIL; break;
            case A_FADEIN_ID: index = P_FADEIN; break;
            case A_FADEOUT_ID: index = P_FADEOUT; break;
            case A_LENGTH_ID: index = P_LENGTH; break;
            case A_STATUS_ID: index = P_STATUS; break;
            case A_MESH_ID: index = P_MESH; break;
            default:
                Gtk2Widget::set(att, value);
                return;
        }
        // The slot is overwritten even when no port is found, so an unknown id leaves it unbound.
        ports[index] = ui->port(value);
        if (ports[index] != nullptr)
            ports[index]->bind(this);
    }

    void Gtk2File::set_file(const char *path)
    {
        IUIPort *p = ports[P_PATH];
        if (p == nullptr)
            return;
        // strlen() must not be given null. A null path is written with length 0, which is what a
        // right double click sends.
        p->write(path, (path != nullptr) ? strlen(path) : 0);
        p->notifyAll();
    }

    void Gtk2File::resize(size_t &w, size_t &h)
    {
        // Must match bw and bh in draw(). With the defaults this gives 128 + 24 + 2 = 154 by 49 +
        // 24 + 2 = 75. A larger request is kept.
        size_t rw = screen_width + 2 * radius + 2, rh = screen_height + 2 * radius + 2;
        if (w < rw)
            w = rw;
        if (h < rh)
            h = rh;
    }

    bool Gtk2File::check_mouse_over(long x, long y)
    {
        // The arithmetic is signed because a widget smaller than its preview would make the
        // unsigned difference wrap.
        long left = ((long(width) - long(screen_width)) >> 1) - long(border);
        long top  = ((long(height) - long(screen_height)) >> 1) - long(border);
        return (x >= left) && (x <= left + long(screen_width)) &&
            (y >= top) && (y <= top + long(screen_height));
    }

    // GDK numbers the left button 1, so its bit is 2. The handlers compare the whole mask with it,
    // which means left held alone: with the right button also down the mask is 2 + 8 = 10 and the
    // test fails.
    static const size_t LEFT_BUTTON = size_t(1) << 1;

    void Gtk2File::button_press(long x, long y, size_t, size_t button)
    {
        // Shifting by the width of size_t or more is undefined, so higher button numbers are not
        // tracked.
        if (button < sizeof(size_t) * 8)
            buttons |= size_t(1) << button;
        pressed = (buttons == LEFT_BUTTON) && check_mouse_over(x, y);
        markRedraw();
    }

    void Gtk2File::motion(long x, long y, size_t)
    {
        // Dragging off the preview releases the pressed look and dragging back restores it. Motion
        // events come often, so a redraw is asked for only when the state changes.
        bool now = (buttons == LEFT_BUTTON) && check_mouse_over(x, y);
        if (now != pressed)
        {
            pressed = now;
            markRedraw();
        }
    }

    void Gtk2File::button_release(long, long, size_t, size_t button)
    {
        if (button < sizeof(size_t) * 8)
            buttons &= ~(size_t(1) << button);
        // The bit is already cleared, so an empty mask means that the last button went up. The
        // release position is not tested; pressed holds the result of the latest press or motion.
        if (pressed && (buttons == 0) && (button == 1))
            on_click();
        // Reset only after on_click() returns, since the test above needs the flag.
        if (buttons == 0)
            pressed = false;
        markRedraw();
    }

    void Gtk2File::button_double_press(long x, long y, size_t, size_t button)
    {
        // GDK numbers the right button 3. This override does not forward to button_press(), so a
        // left double click adds nothing to the plain press already received.
        if ((button == 3) && check_mouse_over(x, y))
            set_file(nullptr);
    }

    void Gtk2File::on_click()
    {
        GtkWidget *dialog = gtk_file_chooser_dialog_new("Load File", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN,
                                                        GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, GTK_STOCK_OPEN, GTK_RESPONSE_ACCEPT, nullptr);
        if (dialog == nullptr)
            return;
        gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
        // Runs a nested main loop until the user responds, so other events can be handled
        // meanwhile. Closing the window gives a different response and counts as cancelling.
        if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT)
        {
            // The string is newly allocated and belongs to the caller, hence g_free(). It is null
            // when the choice has no local file name.
            char *name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
            if (name != nullptr)
            {
                set_file(name);
                g_free(name);
            }
        }
        // gtk_dialog_run() leaves the dialog alive, so it is destroyed after both outcomes.
        gtk_widget_destroy(dialog);
    }

    float Gtk2File::port_value(size_t index, float dflt) const
    {
        return (ports[index] != nullptr) ? ports[index]->getValue() : dflt;
    }

    // Draws one row of the mesh as a filled curve on the base line y, one point per pixel column.
    // The sign of scale picks the side: y grows downwards in cairo, so a negative scale sends
    // positive values up.
    void Gtk2File::render_mesh(cairo_t *cr, mesh_t *mesh, size_t row, const Color &c,
                               long x, long y, long count, long scale)
    {
        if ((count <= 0) || (row >= mesh->buffers))
            return;
        const float *v     = mesh->arrays[row];
        size_t       items = mesh->items;
        cairo_move_to(cr, x, y);
        // Stretches or thins the samples to count columns. With 320 items and 128 columns, i = 1
        // reads item 2 and i = 127 reads item 317. The index stays below items because i is below
        // count.
        for (long i = 0; i < count; ++i)
            cairo_line_to(cr, x + i, y + scale * v[size_t(i) * items / size_t(count)]);
        // Returns to the base line so that the filled area ends flat. The path is not closed, so
        // the stroke does not draw the base line itself.
        cairo_line_to(cr, x + count - 1, y);
        cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), 0.5);
        // Keeps the path for the outline; a plain fill would discard it and leave nothing to
        // stroke.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, c.red(), c.green(), c.blue());
        cairo_stroke(cr);
    }

    // A triangle filled half transparent and outlined opaque.
    static void triangle(cairo_t *cr, const Color &c, double x1, double y1, double x2, double y2, double x3, double y3)
    {
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_line_to(cr, x3, y3);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), 0.5);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, c.red(), c.green(), c.blue());
        cairo_stroke(cr);
    }

    void Gtk2File::render_graph(cairo_surface_t *s, size_t sw, size_t sh)
    {
        cairo_t *cr = cairo_create(s);
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        {
            cairo_destroy(cr);
            return;
        }
        cairo_save(cr);
        // Integer halving puts the axis of a 49 pixel high preview at 24.
        long w = long(sw), h = long(sh), mid = h / 2;

        cairo_set_source_rgb(cr, color.red(), color.green(), color.blue());
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);

        mesh_t *mesh   = (ports[P_MESH] != nullptr) ? ports[P_MESH]->getBuffer<mesh_t>() : nullptr;
        float   length = port_value(P_LENGTH, 0.0f);
        // Without a status port the state counts as unspecified, which leads to the prompt to
        // click.
        int32_t status = (ports[P_STATUS] != nullptr) ? truncate_value(ports[P_STATUS]->getValue()) : STATUS_UNSPECIFIED;

        if ((mesh == nullptr) || (status != STATUS_OK))
        {
            // Green marks an unspecified state, or an OK status with no mesh to show; loading is
            // yellow and other states are red.
            float r = 1.0f, g = 0.0f;
            if ((status == STATUS_UNSPECIFIED) || (status == STATUS_OK))
                r = 0.0f, g = 1.0f;
            else if (status == STATUS_LOADING)
                g = 1.0f;
            const char *text = (status == STATUS_UNSPECIFIED) ? "Click to load" : get_status(status);
            if (text != nullptr)
            {
                cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
                cairo_set_font_size(cr, 16);
                cairo_text_extents_t e;
                cairo_text_extents(cr, text, &e);
                // The vertical bearing is negative for text above the base line, so ey is roughly
                // the height of the letters. With a bearing of -12 and h = 49 the base line lands
                // at 6 + 24.5 = 30.5, which centres the text.
                double a = e.x_advance - e.x_bearing, ey = e.y_advance - e.y_bearing;
                cairo_move_to(cr, w * 0.5 - a * 0.5, ey * 0.5 + h * 0.5);
                cairo_set_source_rgb(cr, r, g, 0.0);
                cairo_show_text(cr, text);
            }
        }
        else
        {
            float head = port_value(P_HEAD, 0.0f), tail = port_value(P_TAIL, 0.0f);
            // What remains of the length after both cuts is the scale for the fades. If nothing
            // remains, the curves and fades are skipped, which also avoids dividing by zero, and
            // only the axis is drawn.
            float span = length - tail - head;
            cairo_set_line_width(cr, 1.0);
            if (span > 0.0f)
            {
                if (mesh->items > 1)
                {
                    if (mesh->buffers == 1)
                    {
                        // A single row is drawn twice, mirrored about the axis. With two or more
                        // rows, the first goes above the axis and the second below it.
                        render_mesh(cr, mesh, 0, mono_color, 0, mid, w, -mid);
                        render_mesh(cr, mesh, 0, mono_color, 0, mid - 1, w, mid);
                    }
                    else if (mesh->buffers >= 2)
                    {
                        render_mesh(cr, mesh, 0, left_color, 0, mid, w, -mid);
                        render_mesh(cr, mesh, 1, right_color, 0, mid - 1, w, mid);
                    }
                }

                float fi = port_value(P_FADEIN, 0.0f);
                if (fi > 0.0f)
                {
                    // The fade's share of the span becomes the same share of the width: for a span
                    // of 80 and a fade of 20, x = 128 * 0.25 = 32. The two triangles are mirrored
                    // about the axis, and the fade-out repeats them from the right edge.
                    double x = truncf(w * (fi / span));
                    triangle(cr, fade_color, 0, 0, x, 0, 0, mid);
                    triangle(cr, fade_color, 0, mid, x, h, 0, h);
                }
                float fo = port_value(P_FADEOUT, 0.0f);
                if (fo > 0.0f)
                {
                    double x = truncf(w * (fo / span));
                    triangle(cr, fade_color, w, 0, w - x, 0, w, mid);
                    triangle(cr, fade_color, w, mid, w - x, h, w, h);
                }
            }
            // Without smoothing, the line at a whole coordinate stays crisp and does not blur over
            // two pixel rows. It comes after the curves so that they cannot cover it.
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            cairo_set_source_rgb(cr, axis_color.red(), axis_color.green(), axis_color.blue());
            cairo_move_to(cr, 0, mid);
            cairo_line_to(cr, w, mid);
            cairo_stroke(cr);
        }

        const char *path = (ports[P_PATH] != nullptr) ? ports[P_PATH]->getBuffer<const char>() : nullptr;
        if (path != nullptr)
        {
            // Either kind of slash may separate folders, and the later one wins: "C:\dir/x.wav"
            // gives "x.wav". A path without separators is used whole, and one ending in a
            // separator gives an empty name, which draws no label.
            const char *a = strrchr(path, '/'), *b = strrchr(path, '\\');
            const char *name = (a > b) ? a + 1 : (b != nullptr) ? b + 1 :
                                                                  path;
            if (*name != '\0')
            {
                cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
                cairo_set_font_size(cr, 10);
                cairo_text_extents_t e;
                cairo_text_extents(cr, name, &e);
                // The label is the text size plus 4 pixels on each side, set in the bottom left
                // corner. For letters 8 high, bh is 16, so with h = 49 the plate runs from 33 to
                // 49 and the text stands on 45.
                double r = 4.0, bw = 8.0 + (e.x_advance - e.x_bearing), bh = 8.0 + (e.y_advance - e.y_bearing);
                cairo_set_source_rgba(cr, color.red(), color.green(), color.blue(), 0.75);
                cairo_arc(cr, r, r + h - bh, r, M_PI, 1.5 * M_PI);
                cairo_arc(cr, bw - r, r + h - bh, r, 1.5 * M_PI, 2.0 * M_PI);
                cairo_arc(cr, bw - r, h - r, r, 0.0, 0.5 * M_PI);
                cairo_arc(cr, r, h - r, r, 0.5 * M_PI, M_PI);
                cairo_close_path(cr);
                cairo_fill(cr);
                cairo_set_source_rgb(cr, text_color.red(), text_color.green(), text_color.blue());
                cairo_move_to(cr, r, h - r);
                cairo_show_text(cr, name);
            }
        }

        cairo_restore(cr);
        cairo_destroy(cr);
    }

    // Paints a faint highlight over the finished widget. The image is kept between redraws, and a
    // change of widget size replaces it.
    void Gtk2File::draw_glass(cairo_t *cr, long W, long H, long bw, long bh, long diag)
    {
        if ((glass != nullptr) &&
            ((cairo_image_surface_get_width(glass) != W) || (cairo_image_surface_get_height(glass) != H)))
        {
            cairo_surface_destroy(glass);
            glass = nullptr;
        }
        if (glass == nullptr)
        {
            cairo_surface_t *gs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(W), int(H));
            if (cairo_surface_status(gs) != CAIRO_STATUS_SUCCESS)
            {
                cairo_surface_destroy(gs);
                // The highlight is only decoration, so on failure it is left out and the next
                // redraw tries again.
                return;
            }
            cairo_t         *gc = cairo_create(gs);
            long             r = long(radius), b = long(border) + ((pressed) ? 2 : 0);
            double           gr = (r > b) ? double(r - b) : 0.0;
            // The light comes from the top right corner of the frame and fades from 15% white to
            // nothing at a distance of diag.
            cairo_pattern_t *cp = cairo_pattern_create_radial(bw, 0, 2 * r, bw, 0, diag);
            cairo_pattern_add_color_stop_rgba(cp, 0.0, 1.0, 1.0, 1.0, 0.15);
            cairo_pattern_add_color_stop_rgba(cp, 1.0, 1.0, 1.0, 1.0, 0.0);
            cairo_set_source(gc, cp);
            cairo_arc(gc, r, r, gr, M_PI, 1.5 * M_PI);
            cairo_arc(gc, bw - r, r, gr, 1.5 * M_PI, 2.0 * M_PI);
            cairo_arc(gc, bw - r, bh - r, gr, 0.0, 0.5 * M_PI);
            cairo_arc(gc, r, bh - r, gr, 0.5 * M_PI, M_PI);
            cairo_close_path(gc);
            cairo_fill(gc);
            // The context holds its own reference to the pattern, so ours can be dropped at once.
            cairo_pattern_destroy(cp);
            cairo_destroy(gc);
            glass = gs;
        }
        cairo_set_source_surface(cr, glass, 0, 0);
        cairo_paint(cr);
    }

    void Gtk2File::draw(cairo_t *cr)
    {
        long W = long(width), H = long(height);
        long r  = long(radius);
        long bw = 2 * r + long(screen_width) + 2, bh = 2 * r + long(screen_height) + 2;
        // A pressed frame is two steps thicker, which makes the preview look pushed in.
        long b    = long(border) + ((pressed) ? 2 : 0);
        long diag = long(sqrtf(float(bw * bw + bh * bh)));

        cairo_set_source_rgb(cr, bg_color.red(), bg_color.green(), bg_color.blue());
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_fill(cr);
        // Centres the frame in the widget. The drawing below, the glass included, uses coordinates
        // relative to the frame's corner.
        cairo_translate(cr, (W - bw) / 2, (H - bh) / 2);
        cairo_set_line_width(cr, 1.0);

        // Each pass draws an outline one pixel further in, because the arc centres stay put while
        // the radius shrinks. With b = 4 the radii are 12, 11, 10 and 9 with blend factors 1,
        // 0.75, 0.5 and 0.25; the last pass fills the inside with radius 8. The division is
        // reached only when b is above 0.
        for (long i = 0; i <= b; ++i)
        {
            double ri = (r > i) ? double(r - i) : 0.0;
            // The half pixel puts the centre of a one pixel line in the middle of a pixel, so
            // straight edges stay sharp. cairo joins the arcs with straight lines, which form the
            // sides.
            cairo_arc(cr, r + 0.5, r + 0.5, ri, M_PI, 1.5 * M_PI);
            cairo_arc(cr, bw - r - 0.5, r + 0.5, ri, 1.5 * M_PI, 2.0 * M_PI);
            cairo_arc(cr, bw - r - 0.5, bh - r - 0.5, ri, 0.0, 0.5 * M_PI);
            cairo_arc(cr, r + 0.5, bh - r - 0.5, ri, 0.5 * M_PI, M_PI);
            cairo_close_path(cr);
            if (i < b)
            {
                Color c;
                c.blend(Color(1.0f, 1.0f, 1.0f), color, float(b - i) / float(b));
                cairo_pattern_t *cp = cairo_pattern_create_radial(r + 1, bh - r - 1, r, 1, bh - r - 1, 1.5 * diag);
                cairo_pattern_add_color_stop_rgb(cp, 0.0, c.red(), c.green(), c.blue());
                cairo_pattern_add_color_stop_rgb(cp, 1.0, color.red(), color.green(), color.blue());
                cairo_set_source(cr, cp);
                cairo_stroke(cr);
                cairo_pattern_destroy(cp);
            }
            else
            {
                cairo_set_source_rgb(cr, color.red(), color.green(), color.blue());
                cairo_fill(cr);
            }
        }

        // Drawing into a separate surface cuts off long text or wide fades at the preview's edge
        // and lets the whole image be scaled when pressed.
        cairo_surface_t *screen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(screen_width), int(screen_height));
        if (cairo_surface_status(screen) == CAIRO_STATUS_SUCCESS)
        {
            render_graph(screen, screen_width, screen_height);
            cairo_save(cr);
            if (!pressed)
            {
                cairo_set_source_surface(cr, screen, r, r);
                cairo_paint(cr);
            }
            else
            {
                cairo_translate(cr, r + 1, r + 1);
                // Shrinks the image by one pixel on each side: a width of 128 is scaled by 126 /
                // 128 and starts one pixel further in.
                cairo_scale(cr, (double(screen_width) - 2.0) / double(screen_width),
                            (double(screen_height) - 2.0) / double(screen_height));
                cairo_set_source_surface(cr, screen, 0, 0);
                cairo_paint(cr);
                // Drops the scaling before the outline is drawn, so that its line stays one pixel
                // wide. The new save pairs with the restore shared by both branches.
                cairo_restore(cr);
                cairo_save(cr);
                cairo_antialias_t aa = cairo_get_antialias(cr);
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                cairo_set_source_rgb(cr, color.red(), color.green(), color.blue());
                cairo_rectangle(cr, r + 1, r + 1, long(screen_width) - 1, long(screen_height) - 1);
                cairo_stroke(cr);
                cairo_set_antialias(cr, aa);
            }
            cairo_restore(cr);
        }
        cairo_surface_destroy(screen);

        // Comes last because the translucent highlight has to lie over the preview.
        draw_glass(cr, W, H, bw, bh, diag);
    }
}
