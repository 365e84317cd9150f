/*
 * Turns the plug-in's port metadata into live objects. The walk hands its entries to
 * port_creator_t, create_port() builds the processing port and its editor mirror by role, and
 * add_pair() registers them with the wrapper, the plug-in and the editor. A failure comes back as
 * false, and init() then frees what is in the lists through destroy(). Meters and output meshes
 * also enter dsp_to_ui_ports, which the editor's timer polls.
 */
#include <container/jack/jack_wrapper.h>

#include <new>

#include <container/jack/jack_control_port.h>
#include <container/jack/jack_data_port.h>
#include <container/jack/jack_mesh_port.h>
#include <container/jack/jack_meter_port.h>
#include <container/jack/jack_path_port.h>
#include <container/jack/jack_port_group.h>
#include <container/jack/jack_ui_control_port.h>
#include <container/jack/jack_ui_mesh_port.h>
#include <container/jack/jack_ui_meter_port.h>
#include <container/jack/jack_ui_path_port.h>
#include <container/jack/jack_ui_port_group.h>
#include <metadata/port_walk.h>

// Port creation: one processing-side object per entry that the port walk
// reaches (port sets expanded into their rows), with its editor-side mirror
// where the editor shows the port.

namespace urx
{
    namespace
    {
        template <class Mirror, class Port>
        Mirror *mirror_of(JACKPort *port)
        {
            // The cast is unchecked, so Port must be the class that create_port() made for the
            // same role.
            return new (std::nothrow) Mirror(static_cast<Port *>(port));
        }
    }

    // Takes ownership of both objects whatever the outcome: what did not get into a list is
    // deleted here, what did is freed by destroy().
    bool JACKWrapper::add_pair(JACKPort *port, JACKUIPort *mirror)
    {
        if (!ports.add(port))
        {
            port->destroy();
            delete port;
            delete mirror;
            return false;
        }
        if (!plugin->add_port(port))
        {
            // The port is in the list by now, so only the mirror is deleted; deleting the port as
            // well would free it twice.
            delete mirror;
            return false;
        }
        // Audio and MIDI ports end here, as the editor has no mirror of them.
        if (mirror == nullptr)
            return true;
        if (!ui_ports.add(mirror))
        {
            delete mirror;
            return false;
        }
        return ui->add_port(mirror);
    }

    bool JACKWrapper::create_port(const port_t *p)
    {
        JACKPort *port = nullptr;
        switch (p->role)
        {
            case ROLE_AUDIO:
            case ROLE_MIDI: port = new (std::nothrow) JACKDataPort(p, this); break;
            case ROLE_CONTROL: port = new (std::nothrow) JACKControlPort(p, this); break;
            case ROLE_METER: port = new (std::nothrow) JACKMeterPort(p, this); break;
            case ROLE_MESH: port = new (std::nothrow) JACKMeshPort(p, this); break;
            case ROLE_PATH: port = new (std::nothrow) JACKPathPort(p, this); break;
            case ROLE_PORT_SET: port = new (std::nothrow) JACKPortGroup(p, this); break;
            default:
                // Editor communication of other hosts: nothing here.
                return true;
        }
        if (port == nullptr)
            return false;
        if (port->init() != STATUS_OK)
        {
            // The port is in no list yet, so the wrapper's destroy() would not reach it.
            port->destroy();
            delete port;
            return false;
        }

        JACKUIPort *mirror = nullptr;
        switch (p->role)
        {
            case ROLE_CONTROL: mirror = mirror_of<JACKUIControlPort, JACKControlPort>(port); break;
            case ROLE_METER: mirror = mirror_of<JACKUIMeterPort, JACKMeterPort>(port); break;
            case ROLE_MESH: mirror = mirror_of<JACKUIMeshPort, JACKMeshPort>(port); break;
            case ROLE_PATH: mirror = mirror_of<JACKUIPathPort, JACKPathPort>(port); break;
            case ROLE_PORT_SET: mirror = mirror_of<JACKUIPortGroup, JACKPortGroup>(port); break;
            default: break;
        }
        const bool has_mirror = (p->role != ROLE_AUDIO) && (p->role != ROLE_MIDI);
        // For these roles null means that memory ran out, while for audio and MIDI it is the
        // normal case.
        if ((has_mirror) && (mirror == nullptr))
        {
            port->destroy();
            delete port;
            return false;
        }
        if (!add_pair(port, mirror))
            return false;

        // Only meters and output meshes carry values from the processing side that the editor has
        // to poll for.
        const bool refreshed = (p->role == ROLE_METER) ||
            ((p->role == ROLE_MESH) && (p->flags & FLAG_OUTPUT));
        // This list borrows the mirror; ui_ports owns it.
        if ((refreshed) && (!dsp_to_ui_ports.add(mirror)))
            return false;

        return true;
    }

    // Creates the port objects the walk reaches and keeps the row clones,
    // which the ports of a row point into.
    class JACKWrapper::port_creator_t: public IPortVisitor
    {
        private:
            JACKWrapper *w;

        public:
            explicit port_creator_t(JACKWrapper *w):
                w(w) {}

            virtual bool visit(const port_t *p, const char *) override
            {
                return w->create_port(p);
            }

            virtual port_row_t take_row(port_t *members) override
            {
                // Kept rows are released in destroy() through drop_port_metadata().
                return (w->cloned_metadata.add(members)) ? PORT_ROW_KEPT : PORT_ROW_FAILED;
            }
    };

    bool JACKWrapper::create_ports(const port_t *list)
    {
        port_creator_t creator(this);
        return walk_ports(list, &creator, PORT_WALK_EXPAND_SETS);
    }
}
