#ifndef URX_UI_UI_PORT_H_
#define URX_UI_UI_PORT_H_

#include <stddef.h>
#include <core/cvector.h>
#include <metadata/port.h>
#include <ui/ui_port_listener.h>

namespace urx
{
    // A port as the editor sees it. Each adapter with an editor derives its
    // own; the framework adds configuration and switched ports.
    class IUIPort
    {
        protected:
            const port_t            *meta;      // null for a switched port without target
            cvector<IUIPortListener> listeners; // binding order; duplicates allowed

        public:
            explicit IUIPort(const port_t *meta);
            virtual ~IUIPort();

            IUIPort(const IUIPort &)            = delete;
            IUIPort &operator=(const IUIPort &) = delete;

        public:
            // UI thread: raw data from the editor (a path port takes the text
            // and its length).
            virtual void write(const void *data, size_t size);
            // UI thread: the mesh_t of a mesh port, the text of a path port.
            virtual void *getBuffer();
            // UI thread: NaN here.
            virtual float getValue();
            // UI thread: a new value from the editor.
            virtual void setValue(float value);
            // UI thread: notify() on the listeners bound when the call starts,
            // in binding order; entries removed meanwhile are skipped.
            virtual void notifyAll();

        public:
            const port_t *metadata() const { return meta; }

            // UI thread: appends a listener; false when the list cannot grow.
            bool bind(IUIPortListener *listener);
            // UI thread: removes the first occurrence, the last listener
            // taking its place.
            bool unbind(IUIPortListener *listener);
            void unbindAll();
            // UI thread: removes every listener found in the ascending
            // array set of count pointers.
            void   unbind_set(IUIPortListener   *const *set, size_t count);
            size_t listener_count() const { return listeners.size(); }

            template <class T>
            T *getBuffer()
            {
                return static_cast<T *>(getBuffer());
            }
    };
}

#endif // URX_UI_UI_PORT_H_
