/*
 * Turns a list of port_t entries into the port objects that the wrapper works with. create_ports()
 * hands a visitor to walk_ports(); for a visited entry the visitor calls create_port(), which
 * builds the processing object, records it in all_ports and goes on to create_ui_port() for the
 * twin in ui_ports. The visitor then sorts top-level audio ports into inputs or outputs and
 * top-level control inputs into parameters, and passes the object to the plug-in. A failed
 * allocation or list insertion travels back through these calls as false.
 */
#include <container/vst/wrapper/vst_wrapper.h>

#include <new>

#include <container/vst/vst_audio_port.h>
#include <container/vst/vst_mesh_port.h>
#include <container/vst/vst_meter_port.h>
#include <container/vst/vst_midi_ports.h>
#include <container/vst/vst_parameter_port.h>
#include <container/vst/vst_path_port.h>
#include <container/vst/vst_port_group.h>
#include <metadata/port_list.h>
#include <metadata/port_walk.h>

// Port creation: one object per entry of the port list, in list order, port
// sets expanded into their rows depth-first, as every adapter does it. Most
// processing-side ports get an editor-side twin.

namespace urx
{
    // Callers must tell two results apart: false is a failure, while true with *port still null
    // means that this role has no object here. Once all_ports has taken the object it stays listed
    // there, even if its twin then fails, so a caller must not delete *port.
    bool VSTWrapper::create_port(const port_t *p, VSTPort **port)
    {
        *port             = nullptr;
        const bool output = p->flags & FLAG_OUTPUT;

        VSTPort *obj = nullptr;
        switch (p->role)
        {
            case ROLE_AUDIO:
                obj = new (std::nothrow) VSTAudioPort(p, effect, master);
                break;
            case ROLE_CONTROL:
            case ROLE_METER:
                // The direction picks the class, for both roles alike: with FLAG_OUTPUT a
                // VSTMeterPort, without it a VSTParameterPort. create_ui_port() and the visitor
                // downcast on the strength of the same role and flag, so the three places have to
                // change together.
                if (output)
                    obj = new (std::nothrow) VSTMeterPort(p, effect, master);
                else
                    obj = new (std::nothrow) VSTParameterPort(p, effect, master);
                break;
            case ROLE_MESH:
            {
                VSTMeshPort *mp = new (std::nothrow) VSTMeshPort(p, effect, master);
                // No list knows mp yet, so a failed init() has to delete it here. A null mp skips
                // this block and is caught by the common test after the switch.
                if ((mp != nullptr) && (!mp->init()))
                {
                    delete mp;
                    return false;
                }
                obj = mp;
                break;
            }
            case ROLE_PATH:
                obj = new (std::nothrow) VSTPathPort(p, effect, master);
                break;
            case ROLE_MIDI:
                if (output)
                    obj = new (std::nothrow) VSTMidiOutputPort(p, effect, master);
                else
                {
                    obj = new (std::nothrow) VSTMidiInputPort(p, effect, master);
                    // A single MIDI input is enough to mark the whole effect as a synth; a MIDI
                    // output leaves the flags alone.
                    effect->flags |= VST_FLAG_IS_SYNTH;
                }
                break;
            case ROLE_PORT_SET:
                obj = new (std::nothrow) VSTPortGroup(p, effect, master);
                break;
            default:
                // Editor communication of other hosts: nothing here.
                return true;
        }

        if (obj == nullptr)
            return false;
        if (!all_ports.add(obj))
        {
            delete obj;
            return false;
        }
        *port = obj;
        return create_ui_port(p, obj);
    }

    // The twin is built around the processing port, and the static_casts hold only if p is the
    // very entry that create_port() built that port from.
    bool VSTWrapper::create_ui_port(const port_t *p, VSTPort *port)
    {
        VSTUIPort *obj = nullptr;
        switch (p->role)
        {
            case ROLE_CONTROL:
            case ROLE_METER:
                if (p->flags & FLAG_OUTPUT)
                    obj = new (std::nothrow) VSTUIMeterPort(p, static_cast<VSTMeterPort *>(port));
                else
                    obj = new (std::nothrow) VSTUIParameterPort(p, static_cast<VSTParameterPort *>(port));
                break;
            case ROLE_MESH:
            {
                VSTUIMeshPort *mp = new (std::nothrow) VSTUIMeshPort(p, static_cast<VSTMeshPort *>(port));
                if ((mp != nullptr) && (!mp->init()))
                {
                    delete mp;
                    return false;
                }
                obj = mp;
                break;
            }
            case ROLE_PATH:
                obj = new (std::nothrow) VSTUIPathPort(p, static_cast<VSTPathPort *>(port));
                break;
            case ROLE_PORT_SET:
                obj = new (std::nothrow) VSTUIPortGroup(p, static_cast<VSTPortGroup *>(port));
                break;
            default:
                // Audio and MIDI stay on the processing side.
                return true;
        }

        if (obj == nullptr)
            return false;
        if (!ui_ports.add(obj))
        {
            delete obj;
            return false;
        }
        return true;
    }

    // Connects walk_ports() to the wrapper: visit() handles one entry, take_row() the metadata of
    // an expanded row. It borrows the wrapper pointer and keeps no state of its own between calls.
    class VSTWrapper::port_creator_t: public IPortVisitor
    {
        private:
            VSTWrapper *w;

        public:
            explicit port_creator_t(VSTWrapper *w):
                w(w) {}

            // A null postfix marks a top-level entry, any other value a member of a port set's
            // row. For example, a control input at top level goes into parameters and to the
            // plug-in, while the same control inside a row goes to the plug-in alone.
            virtual bool visit(const port_t *p, const char *postfix) override
            {
                VSTPort *port;
                if (!w->create_port(p, &port))
                    return false;
                // A role without an object is not an error: there is nothing to list, and true
                // lets the walk go on.
                if (port == nullptr)
                    return true;

                // Members of port sets are never parameters or host audio.
                if (postfix == nullptr)
                {
                    if (p->role == ROLE_AUDIO)
                    {
                        cvector<VSTAudioPort> &list = (p->flags & FLAG_OUTPUT) ? w->outputs : w->inputs;
                        if (!list.add(static_cast<VSTAudioPort *>(port)))
                            return false;
                    }
                    else if (((p->role == ROLE_CONTROL) || (p->role == ROLE_METER)) && (!(p->flags & FLAG_OUTPUT)))
                    {
                        if (!w->parameters.add(static_cast<VSTParameterPort *>(port)))
                            return false;
                    }
                }
                // A port set inside a row reaches the plug-in through its
                // own rows only.
                else if (p->role == ROLE_PORT_SET)
                    return true;
                return w->plugin->add_port(port);
            }

            // The row's port objects point at the clone until destroy().
            virtual port_row_t take_row(port_t *members) override
            {
                // PORT_ROW_KEPT is answered only when cloned_metadata really holds the pointer,
                // since that list is the wrapper's only record of the row.
                return (w->cloned_metadata.add(members)) ? PORT_ROW_KEPT : PORT_ROW_FAILED;
            }
    };

    bool VSTWrapper::create_ports(const port_t *list)
    {
        port_creator_t creator(this);
        return walk_ports(list, &creator, PORT_WALK_EXPAND_SETS);
    }
}
