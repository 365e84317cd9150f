/*
 * Lets a path travel as an atom, from the editor or from saved state, into the lv2_path_t that the
 * plug-in sees. Both sources go through submit(), so a restored path waits its turn like a sent
 * one.
 */
#include <container/lv2/lv2_path_port.h>

#include <string.h>

#include <container/lv2/shared/lv2_forge.h>

namespace urx
{
    LV2PathPort::LV2PathPort(const port_t *meta, LV2Extensions *ext):
        LV2Port(meta, ext)
    {
    }

    void *LV2PathPort::getBuffer()
    {
        return static_cast<path_t *>(&path);
    }

    bool LV2PathPort::pre_process(size_t)
    {
        // Reports a change in each cycle until the path is accepted, not just in the first.
        return path.pending();
    }

    bool LV2PathPort::serialize()
    {
        const char *text = path.get_path();
        return lv2_forge_ok(&ext->forge, lv2_atom_forge_path(&ext->forge, text, uint32_t(strlen(text))));
    }

    void LV2PathPort::deserialize(const LV2_Atom *atom)
    {
        if (atom->type == ext->urid_path)
            path.submit(reinterpret_cast<const char *>(atom + 1), atom->size);
    }

    LV2_URID LV2PathPort::get_type_urid()
    {
        return ext->urid_path;
    }

    void LV2PathPort::save()
    {
        const char  *text = path.get_path();
        const size_t len  = strlen(text);
        // The stored size includes the terminator. An empty path is not stored at all, and
        // restore() turns the missing value back into an empty path.
        if (len > 0)
            store_value(text, len + 1, ext->urid_path);
    }

    void LV2PathPort::restore()
    {
        size_t      size;
        uint32_t    type;
        const void *stored = retrieve_value(&size, &type);
        if ((stored != nullptr) && (type == ext->urid_path) && (size > 0))
            path.submit(static_cast<const char *>(stored), size);
        else
            path.submit("", 0);
    }
}
