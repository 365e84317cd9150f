/*
 * Base of the LV2 ports: gives each a URID, do-nothing defaults for the optional steps, and access
 * to the host's state. The state callbacks sit in ext only while the wrapper saves or restores; at
 * other times storing does nothing and retrieving yields null.
 */
#include <container/lv2/lv2_port.h>

#include <string.h>

namespace urx
{
    // The URID comes from the plug-in URI and the port id, and it is also the key in saved state,
    // so renaming an id orphans stored values. An index of -1 means the host has no port for it.
    LV2Port::LV2Port(const port_t *meta, LV2Extensions *ext):
        IPort(meta),
        ext(ext),
        urid(ext->map_uri("%s/ports#%s", ext->plugin_uri, meta->id)),
        lv2_index(-1)
    {
    }

    LV2Port::~LV2Port()
    {
        ext       = nullptr;
        urid      = 0;
        lv2_index = -1;
    }

    void LV2Port::bind(void *)
    {
    }

    void LV2Port::save()
    {
    }

    void LV2Port::restore()
    {
    }

    void LV2Port::store_value(const void *data, size_t size, LV2_URID type)
    {
        if (ext->state_store != nullptr)
            ext->state_store(ext->state_handle, urid, data, size, type,
                             LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
    }

    const void *LV2Port::retrieve_value(size_t *size, uint32_t *type)
    {
        *size = 0;
        *type = 0;
        if (ext->state_retrieve == nullptr)
            return nullptr;
        uint32_t flags = 0;
        return ext->state_retrieve(ext->state_handle, urid, size, type, &flags);
    }

    // Copies only on an exact match of type and size; otherwise dst is left untouched and must not
    // be read.
    bool LV2Port::retrieve_value(void *dst, size_t size, uint32_t type)
    {
        size_t      stored_size;
        uint32_t    stored_type;
        const void *stored = retrieve_value(&stored_size, &stored_type);
        if ((stored == nullptr) || (stored_type != type) || (stored_size != size))
            return false;
        memcpy(dst, stored, size);
        return true;
    }

    bool LV2Port::serialize()
    {
        return true;
    }

    void LV2Port::deserialize(const LV2_Atom *)
    {
    }

    LV2_URID LV2Port::get_type_urid()
    {
        return 0;
    }

    bool LV2Port::tx_pending()
    {
        return false;
    }
}
