#ifndef URX_CONTAINER_LV2UI_LV2UI_PORT_H_
#define URX_CONTAINER_LV2UI_LV2UI_PORT_H_

#include <stddef.h>
#include <stdint.h>

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <container/lv2/shared/lv2_extensions.h>
#include <ui/ui_port.h>

namespace urx
{
    // A value that travels as one atom between the editor and the
    // processing side.
    class LV2Serializable
    {
        public:
            LV2Serializable() = default;
            virtual ~LV2Serializable();

            LV2Serializable(const LV2Serializable &)            = delete;
            LV2Serializable &operator=(const LV2Serializable &) = delete;

        public:
            // GUI thread: writes the value as one atom at the forge's
            // position; false when it did not fit.
            virtual bool serialize();
            // GUI thread: takes the value from an atom of the port's type
            // whose size the reader checked.
            virtual void deserialize(const LV2_Atom *atom);
    };

    // One port of the variant as the editor sees it in an LV2 host. The base
    // carries nothing: it stands for audio and MIDI ports, and for mesh and
    // path ports while the host offers no URID map.
    class LV2UIPort: public IUIPort, public LV2Serializable
    {
        protected:
            LV2Extensions *ext;
            LV2_URID       urid;      // of "<plugin URI>/ports#<id>"
            long           lv2_index; // -1: no LV2 port index

        public:
            // GUI thread.
            LV2UIPort(const port_t *meta, LV2Extensions *ext);
            virtual ~LV2UIPort() override;

        public:
            // GUI thread: a value from the host's port event.
            virtual void notify(const void *buffer, size_t format, size_t size);
            // Any thread: the atom type the port takes in messages; 0 for none.
            virtual LV2_URID get_type_urid();

        protected:
            // GUI thread: the value as the one property of a state change
            // to the processing side, when the port has a URID.
            void send_state_change();

        public:
            LV2_URID get_urid() const { return urid; }
            long     get_lv2_index() const { return lv2_index; }
            void     set_lv2_index(long i) { lv2_index = i; }
    };
}

#endif // URX_CONTAINER_LV2UI_LV2UI_PORT_H_
