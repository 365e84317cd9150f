/*
 * Shows a framed plot area in which graph objects draw themselves and receive mouse events. add()
 * sorts the children: graph objects join the item list, and others go to the base class. On a
 * redraw, draw() paints the frame, sizes the canvas to fit inside it, lets the items draw on the
 * canvas in list order and copies the result back, with a cached highlight on top. Mouse handlers
 * pass through dispatch(), which moves the position to an origin at the centre of the canvas
 * before handing the event on. Drawing and mouse input share frame_offset(), so that both agree on
 * where the canvas lies.
 */
#include <ui/gtk2/gtk2_graph.h>

#include <math.h>
#include <stdint.h>
#include <ui/graph/graph_object.h>
#include <ui/graph/mouse_dispatch.h>
#include <ui/gtk2/gtk2_mouse_codes.h>
#include <ui/numbers.h>
#include <ui/plugin_ui.h>

namespace urx
{
    Gtk2Graph::Gtk2Graph(plugin_ui *ui):
        Gtk2CustomWidget(ui, W_GRAPH, GTK_TYPE_WIDGET), IGraph(),
        color(ui->theme(), C_GLASS), bg_color(ui->theme(), C_BACKGROUND),
        min_width(0), min_height(0), border(12), spacing(4), padding(2),
        captured(-1), graph_canvas(new Gtk2Canvas(this)), glass(nullptr)
    {
        // The base constructor may have failed to create the widget. These bits must be added
        // before realize() builds the window, which takes its event mask from the widget.
        if (gtk_widget != nullptr)
            gtk_widget_add_events(gtk_widget,
                                  GDK_POINTER_MOTION_MASK | GDK_BUTTON_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                      GDK_BUTTON_RELEASE_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK);
    }

    Gtk2Graph::~Gtk2Graph()
    {
        delete graph_canvas;
        graph_canvas = nullptr;
        if (glass != nullptr)
        {
            cairo_surface_destroy(glass);
            glass = nullptr;
        }
    }

    void Gtk2Graph::notify(IUIPort *port)
    {
        IWidget::notify(port);
    }

    // Text that does not parse leaves dst as it was, so the earlier size or default stays in
    // force.
    static void read_size(const char *value, size_t &dst)
    {
        int64_t v;
        if (parse_int(value, &v))
            dst = size_t(v);
    }

    void Gtk2Graph::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_COLOR: color.set(ui->theme(), value); break;
            case A_BG_COLOR: bg_color.set(ui->theme(), value); break;
            case A_WIDTH: read_size(value, min_width); break;
            case A_HEIGHT: read_size(value, min_height); break;
            case A_BORDER: read_size(value, border); break;
            case A_SPACING: read_size(value, spacing); break;
            case A_PADDING: read_size(value, padding); break;
            default:
                Gtk2Widget::set(att, value);
                break;
        }
    }

    IGraphObject *Gtk2Graph::getGraphObject(IWidget *child)
    {
        if (child == nullptr)
            return nullptr;
        switch (child->getClass())
        {
            case W_AXIS:
            case W_MARKER:
            case W_MESH:
            case W_CENTER:
            case W_TEXT:
            case W_DOT:
                // The cast is not checked at run time; the class code alone vouches for it. A new
                // kind of graph object has to be listed here, or add() will treat it as an
                // ordinary child.
                return static_cast<IGraphObject *>(child);
            default:
                return nullptr;
        }
    }

    void Gtk2Graph::add(IWidget *child)
    {
        IGraphObject *obj = getGraphObject(child);
        if (obj != nullptr)
            addItem(obj);
        else
            Gtk2Widget::add(child);
    }

    void Gtk2Graph::markRedraw()
    {
        // The call has to reach this version, as it marks the buffered image stale; the one in
        // Gtk2Widget does not set that flag.
        Gtk2CustomWidget::markRedraw();
    }

    IGraphCanvas *Gtk2Graph::canvas()
    {
        // The canvas gets its size in draw(), so callers must be ready for null.
        return ((graph_canvas != nullptr) && (graph_canvas->valid())) ? graph_canvas : nullptr;
    }

    void Gtk2Graph::resize(size_t &w, size_t &h)
    {
        // The configured size covers the inside only. With a border of 12, a min_width of 200 asks
        // for 224.
        size_t mw = min_width + 2 * border, mh = min_height + 2 * border;
        if (w < mw)
            w = mw;
        if (h < mh)
            h = mh;
    }

    long Gtk2Graph::frame_offset() const
    {
        // Insets the canvas just enough for its square corners to fit the rounded frame. A border
        // of 12 gives 8.49, cut to 8. That corner lies about 6.4 from the arc centre at 12.5,
        // inside the inner radius of 12 - 4 = 8.
        return long(border * M_SQRT2 * 0.5);
    }

    // The rounded rectangle of the frame: four arcs of radius r around the
    // corner centres, inset by e from the widget's edges.
    static void frame_path(cairo_t *cr, double e1, double e2, double w, double h, double r)
    {
        // cairo links each arc to the end of the one before with a straight line, so these calls
        // also produce the sides.
        cairo_arc(cr, e1, e1, r, M_PI, 1.5 * M_PI);
        cairo_arc(cr, w - e2, e1, r, 1.5 * M_PI, 2.0 * M_PI);
        cairo_arc(cr, w - e2, h - e2, r, 0.0, 0.5 * M_PI);
        cairo_arc(cr, e1, h - e2, r, 0.5 * M_PI, M_PI);
        cairo_close_path(cr);
    }

    void Gtk2Graph::draw(cairo_t *cr)
    {
        long W = long(width), H = long(height);
        long b = long(border), s = long(spacing), o = frame_offset();

        cairo_set_source_rgb(cr, bg_color.red(), bg_color.green(), bg_color.blue());
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_fill(cr);

        long d = long(sqrtf(float(W * W + H * H)));
        cairo_set_line_width(cr, 1.0);

        // Draws s nested outlines, each a pixel further in, and then fills the inside on the last
        // pass. With s = 4 the blend factors are 1, 0.75, 0.5 and 0.25. When s is 0 only the fill
        // runs, so the division is not reached.
        for (long i = 0; i <= s; ++i)
        {
            cairo_pattern_t *cp = nullptr;
            if (i < s)
            {
                Color c(1.0f, 1.0f, 1.0f);
                c.blend(color, float(s - i) / float(s));
                cp = cairo_pattern_create_radial(b + 1, H - b - 1, b, 1, H - b - 1, 1.5 * d);
                cairo_pattern_add_color_stop_rgb(cp, 0.0, c.red(), c.green(), c.blue());
                cairo_pattern_add_color_stop_rgb(cp, 1.0, color.red(), color.green(), color.blue());
                cairo_set_source(cr, cp);
            }
            else
                cairo_set_source_rgb(cr, color.red(), color.green(), color.blue());

            // A radius that would turn negative draws no arc.
            double r = (b > i) ? double(b - i) : 0.0;
            frame_path(cr, b + 0.5, b + 0.5, W, H, r);
            if (i < s)
            {
                cairo_stroke(cr);
                cairo_pattern_destroy(cp);
            }
            else
                cairo_fill(cr);
        }

        if (graph_canvas != nullptr)
        {
            // The canvas is resized before valid() is asked, since the answer has to hold for the
            // current size. A widget 224 wide with o = 8 gets a canvas width of 208.
            graph_canvas->resize(W - 2 * o, H - 2 * o, long(padding));
            if (graph_canvas->valid())
            {
                graph_canvas->set_color(color);
                graph_canvas->clear();
                // Items draw in list order, so a later one can cover an earlier one.
                for (size_t i = 0; i < items.size(); ++i)
                    items.at(i)->draw(graph_canvas);
                graph_canvas->draw(cr, o, o);
            }
        }

        // Painted after the canvas, so that the highlight lies over the plot.
        draw_glass(cr, W, H, d);
    }

    void Gtk2Graph::draw_glass(cairo_t *cr, long W, long H, long d)
    {
        if (glass != nullptr)
        {
            // The image is reused while the widget keeps its size, which saves building the
            // gradient at each redraw.
            if ((cairo_image_surface_get_width(glass) == W) && (cairo_image_surface_get_height(glass) == H))
            {
                cairo_set_source_surface(cr, glass, 0, 0);
                cairo_paint(cr);
                return;
            }
            cairo_surface_destroy(glass);
            glass = nullptr;
        }

        cairo_surface_t *gs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(W), int(H));
        if (cairo_surface_status(gs) != CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(gs);
            // glass is still null here, so this redraw goes without the highlight and the next one
            // tries again.
            return;
        }
        cairo_t *gc = cairo_create(gs);
        if (cairo_status(gc) != CAIRO_STATUS_SUCCESS)
        {
            cairo_destroy(gc);
            cairo_surface_destroy(gs);
            return;
        }

        long             b = long(border), s = long(spacing);
        cairo_pattern_t *cp = cairo_pattern_create_radial(W, 0, 2 * b, W, 0, d);
        cairo_pattern_add_color_stop_rgba(cp, 0.0, 1.0, 1.0, 1.0, 0.15);
        cairo_pattern_add_color_stop_rgba(cp, 1.0, 1.0, 1.0, 1.0, 0.0);
        cairo_set_source(gc, cp);
        frame_path(gc, b, b, W, H, (b > s) ? double(b - s) : 0.0);
        cairo_fill(gc);
        cairo_pattern_destroy(cp);
        cairo_destroy(gc);

        // Stored only once it is complete, so a failure above cannot leave a half-made image in
        // the cache. From here the destructor or a resize frees it.
        glass = gs;
        cairo_set_source_surface(cr, glass, 0, 0);
        cairo_paint(cr);
    }

    bool Gtk2Graph::translate_coords(long &x, long &y)
    {
        long o = frame_offset();
        // Puts the origin at the centre of the canvas and turns y upwards. For a widget of 224 by
        // 124 with o = 8, the point 112, 62 becomes 0, 0, and a point at the top edge gets y = 62.
        x      = x - o - ((long(width) - 2 * o) >> 1);
        y      = o + ((long(height) - 2 * o) >> 1) - y;
        return true;
    }

    void Gtk2Graph::dispatch(int type, long x, long y, size_t state, size_t code)
    {
        translate_coords(x, y);
        graph_mouse_event_t ev = { graph_mouse_event_t::type_t(type), x, y, gtk2_decode_mcf(state), code };
        // A redraw is requested only when the dispatcher returns true, so mouse movement alone
        // need not repaint the graph.
        if (dispatch_mouse_event(this, captured, ev))
            markRedraw();
    }

    void Gtk2Graph::button_press(long x, long y, size_t state, size_t button)
    {
        dispatch(graph_mouse_event_t::PRESS, x, y, state, gtk2_decode_mcb(button));
    }

    void Gtk2Graph::button_release(long x, long y, size_t state, size_t button)
    {
        dispatch(graph_mouse_event_t::RELEASE, x, y, state, gtk2_decode_mcb(button));
    }

    void Gtk2Graph::motion(long x, long y, size_t state)
    {
        // Motion has no button or direction of its own, so the code is 0; held buttons are part of
        // state.
        dispatch(graph_mouse_event_t::MOTION, x, y, state, 0);
    }

    void Gtk2Graph::scroll(long x, long y, size_t state, size_t direction)
    {
        dispatch(graph_mouse_event_t::SCROLL, x, y, state, gtk2_decode_mcd(direction));
    }
}
