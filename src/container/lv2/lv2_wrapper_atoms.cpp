#include <container/lv2/lv2_wrapper.h>

#include <container/lv2/lv2_mesh_port.h>
#include <container/lv2/shared/lv2_atom_reader.h>
#include <container/lv2/shared/lv2_forge.h>
#include <container/lv2/shared/lv2_urid_list.h>

// The processing side of the private atom protocol with the editor: the
// messages read from in_ui before processing and written to out_ui after it.

namespace urx
{
    namespace
    {
        // A state-change object is closed once it passes this many bytes.
        constexpr uint32_t STATE_CHANGE_LIMIT = 4095;

        // Ports whose values go out in state-change messages. Paths are
        // among them: a path port never has an LV2 index.
        bool sent_as_state(LV2Port *port)
        {
            switch (port->metadata()->role)
            {
                case ROLE_CONTROL:
                case ROLE_METER:
                case ROLE_PORT_SET:
                case ROLE_PATH:
                    return true;
                default:
                    return false;
            }
        }
    }

    void LV2Wrapper::release_meshes()
    {
        for (size_t i = 0, n = mesh_ports.size(); i < n; ++i)
            mesh_ports.at(i)->release();
    }

    void LV2Wrapper::receive_atoms()
    {
        lv2_atom_cursor_t c;
        lv2_sequence_begin(&c, atom_in, ext->forge.Sequence);
        for (const LV2_Atom_Event *ev = lv2_sequence_next(&c); ev != nullptr; ev = lv2_sequence_next(&c))
        {
            const LV2_Atom_Object *obj = lv2_atom_object(&ev->body, ext->urid_object);
            if (obj == nullptr)
                continue;

            const LV2_URID id   = obj->body.id;
            const LV2_URID type = obj->body.otype;
            if ((id == ext->urid_state) && (type == ext->urid_state_change))
                receive_state_change(obj);
            else if ((id == ext->urid_state) && (type == ext->urid_state_request))
                ++state_requests;
            else if ((id == ext->urid_chunk) && (type == ext->urid_patch_set))
                receive_patch_set(obj);
            else if ((id == ext->urid_ui_connect) && (type == ext->urid_ui_notification))
            {
                ++ui_clients;
                ui_check = true;
            }
            else if ((id == ext->urid_ui_disconnect) && (type == ext->urid_ui_notification))
            {
                --ui_clients;
                ui_check = true;
            }
        }
    }

    void LV2Wrapper::receive_state_change(const LV2_Atom_Object *obj)
    {
        // A port with an LV2 index takes the host's value again in this
        // cycle's steps, whatever a message set: the scan hands every port
        // to its step once.
        scan.invalidate();
        lv2_atom_cursor_t c;
        lv2_object_begin(&c, obj);
        for (const LV2_Atom_Property_Body *prop = lv2_object_next(&c); prop != nullptr; prop = lv2_object_next(&c))
        {
            if (!lv2_atom_value_valid(&ext->forge, &prop->value))
                continue;
            LV2Port *port = find_by_urid(plugin_ports, prop->key);
            if ((port != nullptr) && (port->get_type_urid() == prop->value.type))
                port->deserialize(&prop->value);
        }
    }

    void LV2Wrapper::receive_patch_set(const LV2_Atom_Object *obj)
    {
        // As for a state change.
        scan.invalidate();
        const lv2_patch_keys_t keys = { ext->urid_patch_property, ext->urid_patch_value, ext->urid_atom_urid };
        lv2_atom_cursor_t      c;
        lv2_patch_pair_t       pair;
        lv2_object_begin(&c, obj);
        while (lv2_patch_set_next(&c, &ext->forge, keys, &pair))
        {
            LV2Port *port = find_by_urid(plugin_ports, pair.port);
            if ((port != nullptr) && (port->get_type_urid() == pair.value->type))
                port->deserialize(pair.value);
        }
    }

    void LV2Wrapper::transmit_atoms()
    {
        if (tx_countdown <= 0)
        {
            tx_countdown += tx_period;
            // A block longer than the period ticks at every run; without this
            // the countdown would fall without bound and overflow a 32-bit long.
            if (tx_countdown < 0)
                tx_countdown = 0;
            if ((redraw_pending) && (ext->queue_draw != nullptr))
            {
                ext->queue_draw->queue_draw(ext->queue_draw->handle);
                redraw_pending = false;
            }
            // A mesh sent since the last tick goes back to the plug-in, so
            // each graph reaches the editor at most once per period.
            release_meshes();
        }

        bool answer = false;
        if (state_requests > 0)
        {
            --state_requests;
            answer = true;
        }

        // With no editor connected, every run writes an empty sequence.
        if (ui_clients <= 0)
        {
            put_empty_sequence();
            return;
        }

        LV2_Atom_Forge_Frame frame;
        if (!lv2_forge_begin_sequence(&ext->forge, &frame, atom_out))
            return;
        if (transmit_state(answer))
            transmit_meshes();
        lv2_atom_forge_pop(&ext->forge, &frame);
    }

    bool LV2Wrapper::transmit_state(bool answer)
    {
        LV2_Atom_Forge      *forge = &ext->forge;
        LV2_Atom_Forge_Frame obj;
        bool                 open = false;

        for (size_t i = 0, n = plugin_ports.size(); i < n; ++i)
        {
            LV2Port *port = plugin_ports.at(i);
            if ((!sent_as_state(port)) || ((!answer) && (!port->tx_pending())))
                continue;

            lv2_forge_mark_t mark;
            lv2_forge_mark(forge, &mark);
            const bool opened = !open;
            bool       ok     = true;
            if (opened)
                ok = (lv2_atom_forge_frame_time(forge, 0) != 0) &&
                    (lv2_atom_forge_object(forge, &obj, ext->urid_state, ext->urid_state_change) != 0);
            ok = (ok) && (lv2_atom_forge_key(forge, port->get_urid()) != 0) && (port->serialize());
            if (!ok)
            {
                // What fits stays: the object closes with the properties it holds.
                lv2_forge_rewind(forge, &mark);
                if (!opened)
                    lv2_atom_forge_pop(forge, &obj);
                return false;
            }
            open = true;

            if (lv2_atom_forge_deref(forge, obj.ref)->size + sizeof(LV2_Atom) > STATE_CHANGE_LIMIT)
            {
                lv2_atom_forge_pop(forge, &obj);
                open = false;
            }
        }

        if (open)
            lv2_atom_forge_pop(forge, &obj);
        return true;
    }

    bool LV2Wrapper::transmit_meshes()
    {
        LV2_Atom_Forge *forge = &ext->forge;
        for (size_t i = 0, n = mesh_ports.size(); i < n; ++i)
        {
            LV2MeshPort *port = mesh_ports.at(i);
            if (!port->ready())
                continue;

            lv2_forge_mark_t mark;
            lv2_forge_mark(forge, &mark);
            LV2_Atom_Forge_Frame obj;
            if ((lv2_atom_forge_frame_time(forge, 0) == 0) ||
                (lv2_atom_forge_object(forge, &obj, port->get_urid(), ext->urid_mesh) == 0) ||
                (!port->serialize()))
            {
                lv2_forge_rewind(forge, &mark);
                return false;
            }
            lv2_atom_forge_pop(forge, &obj);
        }
        return true;
    }
}
