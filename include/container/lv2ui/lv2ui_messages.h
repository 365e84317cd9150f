#ifndef URX_CONTAINER_LV2UI_LV2UI_MESSAGES_H_
#define URX_CONTAINER_LV2UI_LV2UI_MESSAGES_H_

#include <lv2/urid/urid.h>

#include <container/lv2/shared/lv2_extensions.h>

// The messages the editor sends to the processing side. Each is one object
// forged at the start of the instance's buffer and handed to the host's
// write function for in_ui; nothing goes out without the URID map, a write
// function or the buffer, and a message that does not fit is not sent.
// GUI thread only.

namespace urx
{
    class LV2Serializable;

    // An object without properties: the connect and disconnect
    // notifications, the patch and state requests.
    bool lv2ui_send_object(LV2Extensions *ext, LV2_URID id, LV2_URID type);

    // A state change with the one property key = the value's atom.
    bool lv2ui_send_state_change(LV2Extensions *ext, LV2_URID key, LV2Serializable *value);

    // The editor's form of a path set: the port's URID and its Path atom.
    bool lv2ui_send_path_set(LV2Extensions *ext, LV2_URID port, LV2Serializable *value);
}

#endif // URX_CONTAINER_LV2UI_LV2UI_MESSAGES_H_
