/*
 * Builds the editor's outgoing messages and passes them to the host's write function. Each sender
 * checks that sending is possible, opens an object at the start of the shared UI buffer, adds its
 * properties and sends the finished atom. The buffer and the forge hold one message at a time, so
 * a value's serialize() must write only itself and not start another message.
 */
#include <container/lv2ui/lv2ui_messages.h>

#include <lv2/atom/forge.h>

#include <container/lv2/shared/lv2_forge.h>
#include <container/lv2ui/lv2ui_port.h>

namespace urx
{
    namespace
    {
        // open() uses the buffer unchecked and send() calls the write function unchecked, so this
        // has to pass before either.
        bool can_send(const LV2Extensions *ext)
        {
            return (ext->mapped()) && (ext->write_function != nullptr) &&
                (ext->ui_buffer != nullptr) && (ext->in_ui_index >= 0);
        }

        // The forge at the start of the buffer, with the object open.
        bool open(LV2Extensions *ext, LV2_Atom_Forge_Frame *frame, LV2_URID id, LV2_URID type)
        {
            // Setting the buffer also resets the forge's offset and frame stack, which discards
            // whatever an abandoned message left there.
            lv2_atom_forge_set_buffer(&ext->forge, ext->ui_buffer, ext->ui_buffer_size);
            return lv2_atom_forge_object(&ext->forge, frame, id, type) != 0;
        }

        // Closes the object and hands it to the host whole.
        bool send(LV2Extensions *ext, LV2_Atom_Forge_Frame *frame)
        {
            lv2_atom_forge_pop(&ext->forge, frame);
            const LV2_Atom *obj = reinterpret_cast<const LV2_Atom *>(ext->ui_buffer);
            // An atom's size excludes its own 8-byte header. An object without properties has size
            // 8, so 16 bytes are passed on.
            ext->write_function(ext->controller, uint32_t(ext->in_ui_index), uint32_t(obj->size + sizeof(LV2_Atom)),
                                ext->urid_event_transfer, obj);
            return true;
        }
    }

    bool lv2ui_send_object(LV2Extensions *ext, LV2_URID id, LV2_URID type)
    {
        // The forge links to this local frame until it is popped, so the object must be closed
        // before the function returns if it is to be sent.
        LV2_Atom_Forge_Frame frame;
        if ((!can_send(ext)) || (!open(ext, &frame, id, type)))
            return false;
        return send(ext, &frame);
    }

    bool lv2ui_send_state_change(LV2Extensions *ext, LV2_URID key, LV2Serializable *value)
    {
        LV2_Atom_Forge_Frame frame;
        if ((!can_send(ext)) || (!open(ext, &frame, ext->urid_state, ext->urid_state_change)))
            return false;
        // On failure nothing is sent, so the host never gets a message with a key but no value.
        if ((lv2_atom_forge_key(&ext->forge, key) == 0) || (!value->serialize()))
            return false;
        return send(ext, &frame);
    }

    bool lv2ui_send_path_set(LV2Extensions *ext, LV2_URID port, LV2Serializable *value)
    {
        LV2_Atom_Forge_Frame frame;
        if ((!can_send(ext)) || (!open(ext, &frame, ext->urid_chunk, ext->urid_patch_set)))
            return false;
        LV2_Atom_Forge *forge = &ext->forge;
        // The port's URID names the property and the path follows as its value, the pair
        // lv2_patch_set_next() looks for.
        if ((lv2_atom_forge_key(forge, ext->urid_patch_property) == 0) ||
            (!lv2_forge_ok(forge, lv2_atom_forge_urid(forge, port))) ||
            (lv2_atom_forge_key(forge, ext->urid_patch_value) == 0) ||
            (!value->serialize()))
            return false;
        return send(ext, &frame);
    }
}
