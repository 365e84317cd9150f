#ifndef URX_CONTAINER_LV2_LV2_PORT_H_
#define URX_CONTAINER_LV2_LV2_PORT_H_

#include <stddef.h>
#include <stdint.h>

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <container/lv2/shared/lv2_extensions.h>
#include <core/port.h>

namespace urx
{
    // One port of an LV2 instance as the plug-in sees it. Besides the host
    // buffer of its LV2 index it carries its value into the atom messages for
    // the editor, takes it back from them, and saves and restores it through
    // the host's state interface. The base carries nothing: it stands for a
    // mesh, path or MIDI port while the host offers no URID map.
    class LV2Port: public IPort
    {
        protected:
            LV2Extensions *ext;
            LV2_URID       urid;      // of "<plugin URI>/ports#<id>"
            long           lv2_index; // -1: no LV2 port index

        public:
            // Host thread.
            LV2Port(const port_t *meta, LV2Extensions *ext);
            virtual ~LV2Port() override;

        public:
            // Audio thread (connect_port): the host buffer of the LV2 index.
            virtual void bind(void *data);
            // Host thread, inside the state save: stores the value when the port
            // keeps one in the state.
            virtual void save();
            // Host thread, inside the state restore.
            virtual void restore();
            // Audio thread: writes the value as one atom at the forge's
            // position; false when it did not fit.
            virtual bool serialize();
            // Audio thread: takes the value from an atom of get_type_urid()
            // that the reader checked for size.
            virtual void deserialize(const LV2_Atom *atom);
            // Any thread: the atom type the port reads and writes; 0 for none.
            virtual LV2_URID get_type_urid();
            // Audio thread: the value must reach the editor in this cycle.
            virtual bool tx_pending();

        protected:
            // Host thread (state): stores the value under the port's URID as
            // plain portable data.
            void store_value(const void *data, size_t size, LV2_URID type);
            // Host thread (state): the stored value under the port's URID with
            // its size and type, or null.
            const void *retrieve_value(size_t *size, uint32_t *type);
            // Host thread (state): copies a stored value of exactly that type
            // and size; false when there is none.
            bool retrieve_value(void *dst, size_t size, uint32_t type);

        public:
            LV2_URID get_urid() const { return urid; }
            long     get_lv2_index() const { return lv2_index; }
            void     set_lv2_index(long i) { lv2_index = i; }
    };
}

#endif // URX_CONTAINER_LV2_LV2_PORT_H_
