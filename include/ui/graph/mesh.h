#ifndef URX_UI_GRAPH_MESH_H_
#define URX_UI_GRAPH_MESH_H_

#include <stddef.h>
#include <ui/color_holder.h>
#include <ui/graph/graph_object.h>

namespace urx
{
    class IUIPort;

    // A curve from a mesh port: buffer i holds the values along the i-th
    // basis axis (or the axis its i-th "basis" child names). With a "fill"
    // above 0 it is drawn as a filled polygon.
    class Mesh: public IGraphObject
    {
        protected:
            size_t     *basis_ids; // ids of the "basis" children, document order
            size_t      basis_count;
            size_t      basis_capacity;
            IUIPort    *port; // the mesh port, or null
            size_t      width;
            size_t      center;
            bool        smooth;
            float      *coords;          // scratch space of the x and y arrays, reused
            size_t      coords_capacity; // in floats
            ColorHolder colour;          // its transparency is the fill

        public:
            explicit Mesh(plugin_ui *ui);
            virtual ~Mesh();

        public:
            // UI thread: the colour ports, then the base notification.
            virtual void notify(IUIPort *port);
            // UI thread: one layout attribute.
            virtual void set(widget_attribute_t att, const char *value);
            using IWidget::set;
            // UI thread: a "basis" child gives the axis of the next dimension.
            virtual void add(IWidget *child);
            // UI thread: paints the object while visible.
            virtual void draw(IGraphCanvas *canvas);
            using IGraphObject::draw;

        protected:
            // Room for two arrays of at least items floats; false when it
            // cannot be had.
            bool reserve(size_t items, float **x, float **y);
    };
}

#endif // URX_UI_GRAPH_MESH_H_
