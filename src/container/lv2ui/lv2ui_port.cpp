/*
 * Supplies the common base of the editor's ports: a URID formed from the plug-in URI and port id,
 * an unset LV2 index, and defaults that do nothing.
 */
#include <container/lv2ui/lv2ui_port.h>

#include <container/lv2ui/lv2ui_messages.h>

namespace urx
{
    LV2Serializable::~LV2Serializable()
    {
    }

    // Reports success without writing anything, so a port that sends its value must override this.
    bool LV2Serializable::serialize()
    {
        return true;
    }

    void LV2Serializable::deserialize(const LV2_Atom *)
    {
    }

    LV2UIPort::LV2UIPort(const port_t *meta, LV2Extensions *ext):
        IUIPort(meta),
        ext(ext),
        urid(ext->map_uri("%s/ports#%s", ext->plugin_uri, meta->id)),
        lv2_index(-1)
    {
    }

    LV2UIPort::~LV2UIPort()
    {
        // Only the reference is cleared; the extensions object isn't owned by the port.
        ext       = nullptr;
        urid      = 0;
        lv2_index = -1;
    }

    void LV2UIPort::notify(const void *, size_t, size_t)
    {
    }

    LV2_URID LV2UIPort::get_type_urid()
    {
        return 0;
    }

    void LV2UIPort::send_state_change()
    {
        // Without a usable URID the message would have no key to name the port, so it isn't sent.
        if ((urid != 0) && (urid != LV2_URID_NONE))
            lv2ui_send_state_change(ext, urid, this);
    }
}
