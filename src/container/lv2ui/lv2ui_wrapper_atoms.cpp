/*
 * Decodes the atom objects that port_event() has already checked for size and passes their values
 * to the UI ports. receive_atom() picks the handler by object id and type, and the handlers find
 * the port by URID in the lists that init() sorted. The state and patch handlers also compare the
 * value's type with the port's. A port that takes a value gets deserialize() first and notifyAll()
 * second, so listeners see the new value.
 */
#include <container/lv2ui/lv2ui_wrapper.h>

#include <stdio.h>

#include <container/lv2/shared/lv2_atom_reader.h>
#include <container/lv2/shared/lv2_urid_list.h>
#include <container/lv2ui/lv2ui_mesh_port.h>

// The editor side of the private atom protocol: the messages of out_ui that
// the host hands to port_event. Every property is read only inside its
// object and every value only with the size its type needs.

namespace urx
{
    namespace
    {
        // Stands in for a URI the host cannot tell.
        constexpr const char *UNKNOWN_URI = "<unknown>";
    }

    void LV2UIWrapper::receive_atom(const LV2_Atom_Object *obj)
    {
        const LV2_URID id   = obj->body.id;
        const LV2_URID type = obj->body.otype;
        // A mesh is matched by type alone, because its object id names the port that receives it.
        if ((id == ext->urid_state) && (type == ext->urid_state_change))
            receive_state_change(obj);
        else if ((id == ext->urid_patch_message) && (type == ext->urid_patch_set))
            receive_patch_set(obj);
        else if (type == ext->urid_mesh)
            receive_mesh(obj);
    }

    void LV2UIWrapper::warn_unknown(LV2_URID key)
    {
        // The host may offer no unmap feature, and unmap may return null for a URID it does not
        // know, so both cases fall back to the placeholder.
        const char *uri = nullptr;
        if (ext->unmap != nullptr)
            uri = ext->unmap->unmap(ext->unmap->handle, key);
        fprintf(stderr, "[WRN] Port id=%d (%s) not found or has bad type\n", int(key),
                (uri != nullptr) ? uri : UNKNOWN_URI);
    }

    void LV2UIWrapper::receive_state_change(const LV2_Atom_Object *obj)
    {
        lv2_atom_cursor_t c;
        lv2_object_begin(&c, obj);
        for (const LV2_Atom_Property_Body *prop = lv2_object_next(&c); prop != nullptr; prop = lv2_object_next(&c))
        {
            LV2UIPort *port = find_by_urid(urid_ports, prop->key);
            // The type is compared before the value is validated, and a property that fails is
            // skipped so the remaining ones still apply.
            if ((port == nullptr) || (port->get_type_urid() != prop->value.type) ||
                (!lv2_atom_value_valid(&ext->forge, &prop->value)))
            {
                warn_unknown(prop->key);
                continue;
            }
            port->deserialize(&prop->value);
            port->notifyAll();
        }
    }

    void LV2UIWrapper::receive_patch_set(const LV2_Atom_Object *obj)
    {
        const lv2_patch_keys_t keys = { ext->urid_patch_property, ext->urid_patch_value, ext->urid_atom_urid };
        lv2_atom_cursor_t      c;
        lv2_patch_pair_t       pair;
        lv2_object_begin(&c, obj);
        while (lv2_patch_set_next(&c, &ext->forge, keys, &pair))
        {
            LV2UIPort *port = find_by_urid(urid_ports, pair.port);
            // Unlike in a state change, an unknown port or a wrong type is passed over without a
            // warning.
            if ((port != nullptr) && (port->get_type_urid() == pair.value->type))
            {
                port->deserialize(pair.value);
                port->notifyAll();
            }
        }
    }

    void LV2UIWrapper::receive_mesh(const LV2_Atom_Object *obj)
    {
        LV2UIMeshPort *port = find_by_urid(mesh_ports, obj->body.id);
        if (port == nullptr)
            return;
        // The port gets the atom header with the whole object behind it, not only the body.
        port->deserialize(&obj->atom);
        port->notifyAll();
    }
}
