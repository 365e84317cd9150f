#include <container/lv2/lv2_wrapper.h>

#include <new>

#include <container/lv2/lv2_audio_port.h>
#include <container/lv2/lv2_control_ports.h>
#include <container/lv2/lv2_mesh_port.h>
#include <container/lv2/lv2_midi_ports.h>
#include <container/lv2/lv2_path_port.h>
#include <container/lv2/lv2_port_group.h>
#include <container/lv2/shared/lv2_port_rules.h>
#include <metadata/port_walk.h>

// Port creation: one object per entry that the port walk reaches, port sets
// expanded into their rows.

namespace urx
{
    bool LV2Wrapper::hand_over(LV2Port *port)
    {
        return plugin->add_port(port) && plugin_ports.add(port);
    }

    bool LV2Wrapper::create_port(const port_t *p, LV2Port **port)
    {
        *port             = nullptr;
        const bool mapped = ext->mapped();
        const bool output = p->flags & FLAG_OUTPUT;

        // Mesh, path and MIDI ports travel as atoms: without the URID map
        // they become plain ports that carry nothing.
        LV2Port *obj = nullptr;
        switch (p->role)
        {
            case ROLE_AUDIO:
                obj = new (std::nothrow) LV2AudioPort(p, ext);
                break;
            case ROLE_CONTROL:
            case ROLE_METER:
                if ((output) && (output_peak_from_zero(output_control_rule(p))))
                    obj = new (std::nothrow) LV2PeakFromZeroOutputPort(p, ext);
                else if ((output) && (p->flags & FLAG_PEAK))
                    obj = new (std::nothrow) LV2PeakOutputPort(p, ext);
                else if (output)
                    obj = new (std::nothrow) LV2PlainOutputPort(p, ext);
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
        // The lists the cycle steps; audio, mesh and port-set ports have no steps.
        bool listed = true;
        if ((p->role == ROLE_CONTROL) || (p->role == ROLE_METER))
            listed = (output) ? outputs.add(static_cast<LV2OutputPort *>(obj)) : inputs.add(static_cast<LV2InputPort *>(obj));
        else if ((p->role == ROLE_MIDI) || (p->role == ROLE_PATH))
            listed = stepped.add(obj);
        if (!listed)
            return false;
        if ((p->role == ROLE_CONTROL || p->role == ROLE_METER) && (output) &&
            (static_cast<LV2OutputPort *>(obj)->is_peak()) && (!peaks.add(static_cast<LV2OutputPort *>(obj))))
            return false;

        *port = obj;
        return true;
    }

    // Creates the port objects the walk reaches and keeps the row clones.
    class LV2Wrapper::port_creator_t: public IPortVisitor
    {
        private:
            LV2Wrapper *w;

        public:
            explicit port_creator_t(LV2Wrapper *w):
                w(w) {}

            virtual bool visit(const port_t *p, const char *postfix) override
            {
                LV2Port *port;
                if (!w->create_port(p, &port))
                    return false;
                if (port == nullptr)
                    return true;

                // Only top-level ports are LV2 ports; a port set hands
                // itself over before its rows.
                if ((postfix == nullptr) && (p->role != ROLE_PORT_SET) && (lv2_has_port_index(p)))
                {
                    port->set_lv2_index(long(w->ext_ports.size()));
                    if (!w->ext_ports.add(port))
                        return false;
                }
                return w->hand_over(port);
            }

            // The row's port objects point at the clone until destroy().
            virtual port_row_t take_row(port_t *members) override
            {
                return (w->cloned_metadata.add(members)) ? PORT_ROW_KEPT : PORT_ROW_FAILED;
            }
    };

    bool LV2Wrapper::create_ports(const port_t *list)
    {
        port_creator_t creator(this);
        return walk_ports(list, &creator, PORT_WALK_EXPAND_SETS);
    }
}
