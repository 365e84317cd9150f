/*
 * Draws a curve or a filled shape from the sample buffers of a mesh port. Each buffer belongs to
 * one axis: draw() puts all points at the center, then lets the axes work one after another on the
 * shared x and y arrays. The axes are those named by the Basis children, in the order they were
 * added, or the graph's basis axes if there are none. The point arrays are scratch memory that is
 * kept from one draw to the next.
 */
#include <ui/graph/mesh.h>

#include <stdlib.h>
#include <core/mesh.h>
#include <dsp/dsp.h>
#include <ui/graph/axis.h>
#include <ui/graph/basis.h>
#include <ui/graph/graph.h>
#include <ui/graph/graph_canvas.h>
#include <ui/ui_port.h>

#include "attribute_values.h"
#include "graph_colour.h"

namespace urx
{
    // Each scratch array holds a multiple of this many floats.
    static const size_t COORDS_STEP = 16;
    // The id list grows by this many entries, so up to four Basis children need one allocation.
    static const size_t BASIS_STEP  = 4;

    Mesh::Mesh(plugin_ui *ui):
        IGraphObject(ui, W_MESH),
        basis_ids(nullptr), basis_count(0), basis_capacity(0),
        port(nullptr), width(1), center(0), smooth(false),
        coords(nullptr), coords_capacity(0)
    {
        init_port_colour(colour, this, C_GRAPH_MESH);
    }

    Mesh::~Mesh()
    {
        free(basis_ids);
        free(coords);
    }

    void Mesh::notify(IUIPort *port)
    {
        colour.notify(port);
        IGraphObject::notify(port);
    }

    void Mesh::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_WIDTH:
                read_size(value, width);
                break;
            case A_CENTER:
                read_size(value, center);
                break;
            case A_ID:
                port = bind_port(value);
                break;
            case A_FILL:
            {
                float fill;
                if (parse_float(value, &fill))
                    colour.alpha(fill);
                break;
            }
            case A_SMOOTH:
                smooth = parse_bool(value);
                break;
            default:
                if (!colour.set(att, value))
                    IWidget::set(att, value);
                break;
        }
    }

    void Mesh::add(IWidget *child)
    {
        if ((child == nullptr) || (child->getClass() != W_BASIS))
            return;

        // A failed realloc() leaves the old block valid, so the list stays usable and the new id
        // is dropped. The id is read from the child now and not again, so it has to be set before
        // the child is added.
        if (basis_count >= basis_capacity)
        {
            size_t  capacity = basis_capacity + BASIS_STEP;
            size_t *ids      = static_cast<size_t *>(realloc(basis_ids, capacity * sizeof(size_t)));
            if (ids == nullptr)
                return;
            basis_ids      = ids;
            basis_capacity = capacity;
        }
        basis_ids[basis_count++] = static_cast<Basis *>(child)->getID();
    }

    bool Mesh::reserve(size_t items, float **x, float **y)
    {
        // Rounds up to whole steps: 100 items give d = 112 and a buffer of 224 floats, x in the
        // first half and y in the second. A sum that wraps round shows up as d below items.
        const size_t d = ((items + COORDS_STEP - 1) / COORDS_STEP) * COORDS_STEP;
        if (d < items)
            return false;
        if (coords_capacity < 2 * d)
        {
            if (d > size_t(-1) / (2 * sizeof(float)))
                return false;
            // Plain malloc() is enough because draw() fills the points anew. The old buffer is
            // freed after the new one is there, so a failure leaves the members consistent.
            float *buf = static_cast<float *>(malloc(2 * d * sizeof(float)));
            if (buf == nullptr)
                return false;
            free(coords);
            coords          = buf;
            coords_capacity = 2 * d;
        }
        *x = coords;
        *y = coords + d;
        return true;
    }

    void Mesh::draw(IGraphCanvas *canvas)
    {
        if ((!visible) || (port == nullptr) || (graph == nullptr))
            return;

        mesh_t *mesh = port->getBuffer<mesh_t>();
        if ((mesh == nullptr) || (mesh->buffers == 0) || (mesh->items == 0))
            return;

        // Dimension i reads buffer i, so there can be no more dimensions than the mesh has
        // buffers.
        size_t dims = (basis_count > 0) ? basis_count : graph->basisAxises();
        if (dims > mesh->buffers)
            dims = mesh->buffers;
        if (dims == 0)
            return;

        const size_t items = mesh->items;
        float       *x, *y;
        if (!reserve(items, &x, &y))
            return;

        float cx, cy;
        canvas->center(center, &cx, &cy);
        // Every point starts at the center, as apply() works on the coordinates already in the
        // arrays.
        dsp::fill(x, cx, items);
        dsp::fill(y, cy, items);

        for (size_t i = 0; i < dims; ++i)
        {
            Axis *axis = graph->basisAxis((basis_count > 0) ? basis_ids[i] : i);
            if (axis == nullptr)
            {
                // An explicitly named axis that does not exist cancels the drawing; in the default
                // list a missing axis just ends the dimensions, and the points are drawn as they
                // stand.
                if (basis_count > 0)
                    return;
                break;
            }
            if (!axis->apply(canvas, x, y, mesh->arrays[i], items))
                return;
        }

        bool aa = canvas->set_anti_aliasing(smooth);
        canvas->set_line_width(width);
        // The fill attribute lives in the colour's alpha: 0 or less draws the bare line, anything
        // above it a polygon.
        if (colour.alpha() <= 0.0f)
        {
            canvas->set_color(colour);
            canvas->draw_lines(x, y, items);
            canvas->stroke();
        }
        else
        {
            // The outline needs a copy, because changing alpha on the colour itself would lose the
            // fill setting.
            Color outline(colour);
            outline.alpha(0.0f);
            canvas->draw_poly(x, y, items, outline, colour);
        }
        canvas->set_anti_aliasing(aa);
    }
}
