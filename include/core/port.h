#ifndef URX_CORE_PORT_H_
#define URX_CORE_PORT_H_

#include <stddef.h>
#include <metadata/port.h>

namespace urx
{
    // One host port as the plug-in sees it; every adapter derives its own.
    class IPort
    {
        protected:
            const port_t *meta;

        public:
            explicit IPort(const port_t *meta);
            virtual ~IPort();

            IPort(const IPort &)            = delete;
            IPort &operator=(const IPort &) = delete;

        public:
            // Audio thread: the port's value; the default value, NaN without
            // a description.
            virtual float getValue();
            // Audio thread: meters and outputs.
            virtual void setValue(float value);
            // Audio thread: the block's samples, a midi_t, a mesh_t or a
            // path_t by role; null here.
            virtual void *getBuffer();
            // Audio thread, before process(): true when the value changed
            // since the previous cycle.
            virtual bool pre_process(size_t samples);
            // Audio thread, after process().
            virtual void post_process(size_t samples);

        public:
            const port_t *metadata() const { return meta; }

            template <class T>
            T *getBuffer()
            {
                return static_cast<T *>(getBuffer());
            }
    };
}

#endif // URX_CORE_PORT_H_
