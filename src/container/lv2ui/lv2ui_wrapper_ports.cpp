#include <container/lv2ui/lv2ui_wrapper.h>

#include <new>

#include <container/lv2/shared/lv2_port_rules.h>
#include <container/lv2ui/lv2ui_float_port.h>
#include <container/lv2ui/lv2ui_mesh_port.h>
#include <container/lv2ui/lv2ui_path_port.h>
#include <container/lv2ui/lv2ui_port_group.h>
#include <metadata/port_walk.h>

// Port creation: one UI port per entry that the port walk reaches, port sets
// expanded into their rows, numbered as the processing side numbers its
// ports, so an LV2 index names the same port on both sides.

namespace urx
{
    bool LV2UIWrapper::hand_over(LV2UIPort *port)
    {
        return ui->add_port(port) && urid_ports.add(port);
    }

    bool LV2UIWrapper::create_port(const port_t *p, LV2UIPort **port)
    {
        *port             = nullptr;
        const bool mapped = ext->mapped();

        // Meshes and paths travel as atoms: without the URID map they
        // become plain ports that carry nothing.
        LV2UIPort *obj = nullptr;
        switch (p->role)
        {
            case ROLE_CONTROL:
                obj = new (std::nothrow) LV2UIFloatPort(p, ext);
                break;
            case ROLE_METER:
                obj = new (std::nothrow) LV2UIPeakPort(p, ext);
                break;
            case ROLE_MESH:
                if (mapped)
                    obj = new (std::nothrow) LV2UIMeshPort(p, ext);
                else
                    obj = new (std::nothrow) LV2UIPort(p, ext);
                break;
            case ROLE_PATH:
                if (mapped)
                    obj = new (std::nothrow) LV2UIPathPort(p, ext);
                else
                    obj = new (std::nothrow) LV2UIPort(p, ext);
                break;
            case ROLE_PORT_SET:
                obj = new (std::nothrow) LV2UIPortGroup(p, ext);
                break;
            case ROLE_AUDIO:
            case ROLE_MIDI:
                obj = new (std::nothrow) LV2UIPort(p, ext);
                break;
            default:
                // Editor communication: the processing side's atom ports.
                return true;
        }

        if (obj == nullptr)
            return false;
        if (!all_ports.add(obj))
        {
            delete obj;
            return false;
        }
        if ((p->role == ROLE_MESH) && (mapped) && (!mesh_ports.add(static_cast<LV2UIMeshPort *>(obj))))
            return false;

        *port = obj;
        return true;
    }

    // Creates the UI ports the walk reaches and keeps the row clones.
    class LV2UIWrapper::port_creator_t: public IPortVisitor
    {
        private:
            LV2UIWrapper *w;

        public:
            explicit port_creator_t(LV2UIWrapper *w):
                w(w) {}

            virtual bool visit(const port_t *p, const char *postfix) override
            {
                LV2UIPort *port;
                if (!w->create_port(p, &port))
                    return false;
                if (port == nullptr)
                    return true;

                // Only top-level ports have an LV2 index.
                if ((postfix == nullptr) && (p->role != ROLE_PORT_SET) && (lv2_has_port_index(p)))
                {
                    port->set_lv2_index(long(w->ext_ports.size()));
                    if (!w->ext_ports.add(port))
                        return false;
                }
                return w->hand_over(port);
            }

            // The row's UI ports point at the clone until destroy().
            virtual port_row_t take_row(port_t *members) override
            {
                return (w->cloned_metadata.add(members)) ? PORT_ROW_KEPT : PORT_ROW_FAILED;
            }
    };

    bool LV2UIWrapper::create_ports(const port_t *list)
    {
        port_creator_t creator(this);
        return walk_ports(list, &creator, PORT_WALK_EXPAND_SETS);
    }
}
