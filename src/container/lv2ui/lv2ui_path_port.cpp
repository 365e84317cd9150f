/*
 * Keeps a file path in a fixed buffer and exchanges it as an LV2 path atom. Both write() and
 * deserialize() store through take(), but only write() sends the result on, so a received path
 * isn't sent back.
 */
#include <container/lv2ui/lv2ui_path_port.h>

#include <string.h>

#include <lv2/atom/forge.h>

#include <container/lv2/shared/lv2_forge.h>
#include <container/lv2ui/lv2ui_messages.h>

namespace urx
{
    LV2UIPathPort::LV2UIPathPort(const port_t *meta, LV2Extensions *ext):
        LV2UIPort(meta, ext)
    {
        path[0] = '\0';
    }

    void *LV2UIPathPort::getBuffer()
    {
        return path;
    }

    void LV2UIPathPort::take(const void *data, size_t size)
    {
        // One byte stays reserved for the NUL: longer input is cut to LV2UI_PATH_SIZE - 1 bytes,
        // and null or empty input clears the path.
        const size_t n = ((data == nullptr) || (size == 0)) ? 0 :
            (size < LV2UI_PATH_SIZE - 1)                    ? size :
                                                              LV2UI_PATH_SIZE - 1;
        if (n > 0)
            memcpy(path, data, n);
        path[n] = '\0';
    }

    void LV2UIPathPort::write(const void *data, size_t size)
    {
        take(data, size);
        // A port with an LV2 index sends a patch:Set message, any other a state change. Both call
        // serialize(), so what goes out is the stored, possibly shortened text.
        if (lv2_index >= 0)
            lv2ui_send_path_set(ext, urid, this);
        else
            send_state_change();
    }

    LV2_URID LV2UIPathPort::get_type_urid()
    {
        return ext->urid_path;
    }

    bool LV2UIPathPort::serialize()
    {
        return lv2_forge_ok(&ext->forge, lv2_atom_forge_path(&ext->forge, path, uint32_t(strlen(path))));
    }

    void LV2UIPathPort::deserialize(const LV2_Atom *atom)
    {
        // The path's bytes directly follow the atom header, and the size counts their NUL.
        take(atom + 1, atom->size);
    }
}
