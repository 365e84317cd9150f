#ifndef URX_UI_GTK2_GTK2_GRAPH_H_
#define URX_UI_GTK2_GTK2_GRAPH_H_

#include <stddef.h>
#include <cairo.h>
#include <ui/color_holder.h>
#include <ui/graph/graph.h>
#include <ui/gtk2/gtk2_canvas.h>
#include <ui/gtk2/gtk2_custom_widget.h>

namespace urx
{
    class IGraphObject;

    // The widget of the layout element "graph": a glass panel with a
    // rounded, shaded frame inside which the graph objects draw on a canvas
    // and receive the mouse in graph coordinates and the framework's mouse
    // codes, with the capture rule for drags. GTK main thread only.
    class Gtk2Graph: public Gtk2CustomWidget, public IGraph
    {
        protected:
            ColorHolder      color; // glass
            ColorHolder      bg_color;
            size_t           min_width;
            size_t           min_height;
            size_t           border;
            size_t           spacing;      // rings of the frame's shading
            size_t           padding;      // between plotting area and canvas edge
            long             captured;     // index of the item holding the mouse, -1 none
            Gtk2Canvas      *graph_canvas; // owned
            cairo_surface_t *glass;        // cached highlight, owned

        public:
            explicit Gtk2Graph(plugin_ui *ui);
            virtual ~Gtk2Graph();

        public:
            virtual void notify(IUIPort *port);
            virtual void set(widget_attribute_t att, const char *value);
            using Gtk2Widget::set;
            virtual void add(IWidget *child);
            virtual void markRedraw();
            using Gtk2CustomWidget::draw;
            virtual void draw(cairo_t *cr);
            virtual void resize(size_t &w, size_t &h);
            virtual void button_press(long x, long y, size_t state, size_t button);
            virtual void button_release(long x, long y, size_t state, size_t button);
            virtual void motion(long x, long y, size_t state);
            virtual void scroll(long x, long y, size_t state, size_t direction);
            // The canvas while cairo could make one, else null.
            virtual IGraphCanvas *canvas();

        public:
            // Widget coordinates to canvas coordinates.
            bool translate_coords(long &x, long &y);
            // The child as a graph object, null for other kinds.
            static IGraphObject *getGraphObject(IWidget *child);

        private:
            long frame_offset() const;
            void dispatch(int type, long x, long y, size_t state, size_t code);
            void draw_glass(cairo_t *cr, long w, long h, long d);
    };
}

#endif // URX_UI_GTK2_GTK2_GRAPH_H_
