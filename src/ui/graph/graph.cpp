/*
 * Keeps the objects of a graph in one list in the order they were added, with further lists that
 * pick out the axes, the basis axes and the centers. addItem() fills these lists and ties the
 * object to the graph, and the getters copy out a window of a list. The position in the main list
 * serves as the object's index.
 */
#include <ui/graph/graph.h>

#include <ui/graph/axis.h>
#include <ui/graph/center.h>
#include <ui/graph/graph_object.h>

namespace urx
{
    IGraph::IGraph()
    {
    }

    IGraph::~IGraph()
    {
        items.flush();
        axes.flush();
        basis_axes.flush();
        centers.flush();
    }

    void IGraph::markRedraw()
    {
    }

    IGraphCanvas *IGraph::canvas()
    {
        return nullptr;
    }

    void IGraph::addItem(IGraphObject *item)
    {
        if (item == nullptr)
            return;

        // A list that cannot grow drops the entry; the object still belongs
        // to this graph.
        if (item->isAxis())
        {
            Axis *axis = static_cast<Axis *>(item);
            axes.add(axis);
            // isBasis() is asked once, here, so an axis needs its final answer before it is added.
            if (axis->isBasis())
                basis_axes.add(axis);
        }
        else if (item->isCenter())
            centers.add(static_cast<Center *>(item));

        items.add(item);
        item->bind(this);
    }

    // Returns how many pointers were written: a list of 5 read from 3 with room for 4 gives 2. A
    // start past the end gives 0, and the rest of dst stays as it was.
    template <class T>
    static size_t copy_entries(const cvector<T> &list, T **dst, size_t first, size_t count)
    {
        size_t n = 0;
        for (size_t i = first; (i < list.size()) && (n < count); ++i)
            dst[n++] = list.at(i);
        return n;
    }

    size_t IGraph::getItems(IGraphObject **dst, size_t first, size_t count) const
    {
        return copy_entries(items, dst, first, count);
    }

    size_t IGraph::getAxises(Axis **dst, size_t first, size_t count) const
    {
        return copy_entries(axes, dst, first, count);
    }

    size_t IGraph::getBasisAxises(Axis **dst, size_t first, size_t count) const
    {
        return copy_entries(basis_axes, dst, first, count);
    }
}
