#include <container/lv2/lv2_wrapper.h>

#include <new>

#include <container/lv2/lv2_audio_port.h>
#include <container/lv2/lv2_control_ports.h>
#include <container/lv2/lv2_mesh_port.h>
#include <container/lv2/lv2_midi_ports.h>
#include <container/lv2/lv2_path_port.h>
#include <container/lv2/lv2_port_group.h>
#include <container/lv2/shared/lv2_port_rules.h>
#include <metadata/port_list.h>
#include <metadata/port_set.h>

// Port creation: one object per entry of the port list, in list order, port
// sets expanded into their rows depth-first, as every adapter does it.

namespace urx
{
    bool LV2Wrapper::hand_over(LV2Port *port)
    {
        return plugin->add_port(port) && plugin_ports.add(port);
    }

    bool LV2Wrapper::create_port(const port_t *p, const char *postfix, LV2Port **port)
    {
        *port               = nullptr;
        const bool mapped   = ext->mapped();
        const bool output   = p->flags & FLAG_OUTPUT;

        // Mesh, path and MIDI ports travel as atoms: without the URID map
        // they become plain ports that carry nothing.
        LV2Port *obj        = nullptr;
        switch (p->role)
        {
            case ROLE_AUDIO:
                obj = new (std::nothrow) LV2AudioPort(p, ext);
                break;
            case ROLE_CONTROL:
            case ROLE_METER:
                if (output)
                    obj = new (std::nothrow) LV2OutputPort(p, ext);
                else
                    obj = new (std::nothrow) LV2InputPort(p, ext);
                break;
            case ROLE_MESH:
                if (mapped)
                    obj = new (std::nothrow) LV2MeshPort(p, ext);
                else
                    obj = new (std::nothrow) LV2Port(p, ext);
                break;
            case ROLE_PATH:
                if (mapped)
                    obj = new (std::nothrow) LV2PathPort(p, ext);
                else
                    obj = new (std::nothrow) LV2Port(p, ext);
                break;
            case ROLE_MIDI:
                if (!mapped)
                    obj = new (std::nothrow) LV2Port(p, ext);
                else if (output)
                    obj = new (std::nothrow) LV2MidiOutputPort(p, ext);
                else
                    obj = new (std::nothrow) LV2MidiInputPort(p, ext);
                break;
            case ROLE_PORT_SET:
                obj = new (std::nothrow) LV2PortGroup(p, ext);
                break;
            default:
                // Editor communication: the extra LV2 ports, not port objects.
                return true;
        }

        if (obj == nullptr)
            return false;
        if (!all_ports.add(obj))
        {
            delete obj;
            return false;
        }
        if ((p->role == ROLE_MESH) && (mapped) && (!mesh_ports.add(static_cast<LV2MeshPort *>(obj))))
            return false;

        *port   = obj;
        return (p->role != ROLE_PORT_SET) || (create_port_set(obj, p, postfix));
    }

    bool LV2Wrapper::create_port_set(LV2Port *set, const port_t *p, const char *postfix)
    {
        if (!hand_over(set))
            return false;

        for (size_t row = 0, rows = port_set_rows(p); row < rows; ++row)
        {
            // A cut postfix could repeat another row's identifiers.
            char row_postfix[PORT_SET_POSTFIX_SIZE];
            if (!port_set_row_postfix(row_postfix, sizeof(row_postfix), postfix, row))
                return false;

            port_t *members = clone_port_set_row(p, row_postfix, row);
            if (members == nullptr)
                return false;
            if (!cloned_metadata.add(members))
            {
                drop_port_metadata(members);
                return false;
            }
            if (!create_ports(members, row_postfix))
                return false;
        }
        return true;
    }

    bool LV2Wrapper::create_ports(const port_t *list, const char *postfix)
    {
        const bool top_level = postfix == nullptr;
        for (const port_t *p = list; p->id != nullptr; ++p)
        {
            LV2Port *port;
            if (!create_port(p, postfix, &port))
                return false;
            // A port set handed itself over before its rows.
            if ((port == nullptr) || (p->role == ROLE_PORT_SET))
                continue;

            if ((top_level) && (lv2_has_port_index(p)))
            {
                port->set_lv2_index(long(ext_ports.size()));
                if (!ext_ports.add(port))
                    return false;
            }
            if (!hand_over(port))
                return false;
        }
        return true;
    }
}
