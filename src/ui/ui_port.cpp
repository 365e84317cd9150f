#include <ui/ui_port.h>

#include <math.h>
#include <stdlib.h>

namespace urx
{
    IUIPort::IUIPort(const port_t *meta):
        meta(meta)
    {
    }

    IUIPort::~IUIPort()
    {
        unbindAll();
    }

    void IUIPort::write(const void *, size_t)
    {
    }

    void *IUIPort::getBuffer()
    {
        return nullptr;
    }

    float IUIPort::getValue()
    {
        return NAN;
    }

    void IUIPort::setValue(float)
    {
    }

    void IUIPort::notifyAll()
    {
        // A listener may unbind itself or others while being notified: walk
        // only the entries present at the start and skip the vanished ones.
        size_t n = listeners.size();
        for (size_t i = 0; i < n; ++i)
        {
            IUIPortListener *l = listeners[i];
            if (l != nullptr)
                l->notify(this);
        }
    }

    bool IUIPort::bind(IUIPortListener *listener)
    {
        return listeners.add(listener);
    }

    bool IUIPort::unbind(IUIPortListener *listener)
    {
        return listeners.remove(listener, true);
    }

    void IUIPort::unbindAll()
    {
        listeners.flush();
    }

    static int compare_pointers(const void *a, const void *b)
    {
        const void *pa = *static_cast<void * const *>(a);
        const void *pb = *static_cast<void * const *>(b);
        return (pa < pb) ? -1 : (pa > pb) ? 1 :
                                            0;
    }

    void IUIPort::unbind_set(IUIPortListener * const *set, size_t count)
    {
        // Entries before i are kept, so the first occurrence of a listener
        // at i is i itself; the order of the others stays.
        size_t i = 0;
        while (i < listeners.size())
        {
            IUIPortListener *l = listeners.at(i);
            if (bsearch(&l, set, count, sizeof(IUIPortListener *), compare_pointers) != nullptr)
                listeners.remove(l, false);
            else
                ++i;
        }
    }
}
