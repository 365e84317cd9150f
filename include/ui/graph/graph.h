#ifndef URX_UI_GRAPH_GRAPH_H_
#define URX_UI_GRAPH_GRAPH_H_

#include <stddef.h>
#include <core/cvector.h>

namespace urx
{
    class Axis;
    class Center;
    class IGraphCanvas;
    class IGraphObject;

    // The container side of a graph widget: the toolkit's graph implements
    // it as a second base. The lists do not own the objects; the editor
    // owns them as widgets.
    class IGraph
    {
        protected:
            cvector<IGraphObject> items;      // in the order added
            cvector<Axis>         axes;       // every axis
            cvector<Axis>         basis_axes; // axes that were basis axes when added
            cvector<Center>       centers;

        public:
            IGraph();
            virtual ~IGraph();

            IGraph(const IGraph &)            = delete;
            IGraph &operator=(const IGraph &) = delete;

        public:
            // UI thread: asks for a repaint; nothing here.
            virtual void markRedraw();
            // UI thread: the drawing surface, or null while there is none.
            virtual IGraphCanvas *canvas();

        public:
            // UI thread: lists the object by its kind and binds it to this graph.
            void addItem(IGraphObject *item);

            // UI thread: copy up to count entries from index first; the number copied.
            size_t getItems(IGraphObject **dst, size_t first, size_t count) const;
            size_t getAxises(Axis **dst, size_t first, size_t count) const;
            size_t getBasisAxises(Axis **dst, size_t first, size_t count) const;

            // UI thread: null past the end.
            Axis   *axis(size_t index) const { return axes[index]; }
            Axis   *basisAxis(size_t index) const { return basis_axes[index]; }
            Center *center(size_t index) const { return centers[index]; }
            size_t  basisAxises() const { return basis_axes.size(); }
    };
}

#endif // URX_UI_GRAPH_GRAPH_H_
