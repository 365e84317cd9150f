/*
 * Connects an LV2 host with the plugin editor: it creates the UI ports, routes host events to them
 * and tells the processing side when the editor opens or closes. init() must succeed before events
 * arrive, since it fixes the port indexes that port_event() compares against. Values for indexed
 * ports go straight to the port, while messages on the output atom port are bounds-checked and
 * passed to receive_atom(). The wrapper owns the editor, the extensions object and the ports, and
 * destroy() releases them in dependency order.
 */
#include <container/lv2ui/lv2ui_wrapper.h>

#include <new>
#include <string.h>

#include <container/lv2/shared/lv2_atom_reader.h>
#include <container/lv2/shared/lv2_port_sizes.h>
#include <container/lv2/shared/lv2_urid_list.h>
#include <container/lv2ui/lv2ui_float_port.h>
#include <container/lv2ui/lv2ui_messages.h>
#include <container/lv2ui/lv2ui_mesh_port.h>
#include <metadata/port_list.h>
#include <metadata/shared_ports.h>

namespace urx
{
    LV2UIWrapper::LV2UIWrapper(plugin_ui *ui, LV2Extensions *ext):
        ui(ui),
        ext(ext),
        latency_index(0),
        latency_port(nullptr),
        atom_copy(nullptr),
        atom_copy_size(0)
    {
    }

    LV2UIWrapper::~LV2UIWrapper()
    {
        destroy();
    }

    bool LV2UIWrapper::init()
    {
        ui->init(this);

        const port_t *ports = ui->metadata()->ports;
        if (!create_ports(ports))
            return false;
        // The latency port made further down is in neither list, so sorting once here, after
        // create_ports(), is enough.
        sort_by_urid(urid_ports);
        sort_by_urid(mesh_ports);

        // With 10 indexed ports and the URID map, the editor's input is index 10, its output 11
        // and latency 12; without the map latency takes index 10.
        const long n = long(ext_ports.size());
        if (ext->mapped())
        {
            // The editor's own messages only: the meshes come the other way.
            const size_t size = lv2_all_port_sizes(ports, true, false);
            ext->ui_buffer    = new (std::nothrow) uint8_t[size];
            if (ext->ui_buffer == nullptr)
                return false;
            ext->ui_buffer_size = size;
            ext->in_ui_index    = n;
            ext->out_ui_index   = n + 1;
        }

        if ((lv2_latency_port.id != nullptr) && (lv2_latency_port.name != nullptr))
        {
            if (!create_latency_port())
                return false;
            latency_index = (ext->mapped()) ? n + 2 : n;
        }

        ui->build();
        return true;
    }

    bool LV2UIWrapper::create_latency_port()
    {
        LV2UIPort *port = new (std::nothrow) LV2UIFloatPort(&lv2_latency_port, ext);
        if (port == nullptr)
            return false;
        // Until all_ports holds the port nothing else would free it. After that destroy() does, so
        // a failing add_port() below needs no delete.
        if (!all_ports.add(port))
        {
            delete port;
            return false;
        }
        latency_port = port;
        return ui->add_port(port);
    }

    void LV2UIWrapper::destroy()
    {
        // The editor first: its widgets stay bound to the ports until then.
        if (ui != nullptr)
        {
            ui->destroy();
            delete ui;
            ui = nullptr;
        }

        // Ports go before the cloned metadata they point at, and before ext, which they were
        // constructed with.
        for (size_t i = 0, n = all_ports.size(); i < n; ++i)
            delete all_ports.at(i);
        latency_port = nullptr;
        for (size_t i = 0, n = cloned_metadata.size(); i < n; ++i)
            drop_port_metadata(cloned_metadata.at(i));

        ext_ports.flush();
        mesh_ports.flush();
        urid_ports.flush();
        all_ports.flush();
        cloned_metadata.flush();

        delete ext;
        ext = nullptr;
        delete[] atom_copy;
        atom_copy      = nullptr;
        atom_copy_size = 0;
    }

    // The result is either the host's buffer or atom_copy, so a copy lasts only until the next
    // call that overwrites or regrows it. Null means the allocation failed.
    const LV2_Atom *LV2UIWrapper::aligned_atom(const void *buffer, size_t size)
    {
        if ((reinterpret_cast<uintptr_t>(buffer) & 7) == 0)
            return static_cast<const LV2_Atom *>(buffer);
        if (atom_copy_size < size)
        {
            // Rounds up to whole 8-byte words: 20 bytes take 3 words, so atom_copy_size becomes
            // 24.
            const size_t words = (size + 7) / 8;
            uint64_t    *copy  = new (std::nothrow) uint64_t[words];
            if (copy == nullptr)
                return nullptr;
            delete[] atom_copy;
            atom_copy      = copy;
            atom_copy_size = words * 8;
        }
        memcpy(atom_copy, buffer, size);
        return reinterpret_cast<const LV2_Atom *>(atom_copy);
    }

    void LV2UIWrapper::port_event(uint32_t index, uint32_t size, uint32_t format, const void *buffer)
    {
        if ((size == 0) || (buffer == nullptr) || (ext == nullptr))
            return;

        if (index < ext_ports.size())
        {
            LV2UIPort *port = ext_ports.at(index);
            port->notify(buffer, format, size);
            port->notifyAll();
        }
        else if ((ext->out_ui_index >= 0) && (long(index) == ext->out_ui_index))
        {
            // The atom is read only as far as the buffer the host passed.
            if ((format != ext->urid_event_transfer) || (size < sizeof(LV2_Atom)))
                return;
            const LV2_Atom *atom = aligned_atom(buffer, size);
            // The size check above keeps this subtraction from wrapping. A 32-byte buffer with an
            // 8-byte header admits a body of at most 24 bytes.
            if ((atom == nullptr) || (atom->size > size - sizeof(LV2_Atom)))
                return;
            const LV2_Atom_Object *obj = lv2_atom_object(atom, ext->urid_object);
            if (obj != nullptr)
                receive_atom(obj);
        }
        else if ((latency_port != nullptr) && (long(index) == latency_index))
            latency_port->notify(buffer, format, size);
    }

    void LV2UIWrapper::ui_activated()
    {
        // Without the URID map init() allocated no message buffer, so there is nothing to send
        // with.
        if (!ext->mapped())
            return;
        lv2ui_send_object(ext, ext->urid_ui_connect, ext->urid_ui_notification);
        lv2ui_send_object(ext, ext->urid_chunk, ext->urid_patch_get);
        lv2ui_send_object(ext, ext->urid_state, ext->urid_state_request);
    }

    void LV2UIWrapper::ui_deactivated()
    {
        if (!ext->mapped())
            return;
        lv2ui_send_object(ext, ext->urid_ui_disconnect, ext->urid_ui_notification);
    }
}
