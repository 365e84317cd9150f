/*
 * Hosts one plug-in as a JACK client. init() opens the client, creates the ports, builds the
 * editor and only then activates, after which JACK calls process() on its own thread while the
 * editor's timer polls transfer_dsp_to_ui() and test_display_draw(). The sides meet in atomics:
 * client_ptr turns null when the server goes away, started opens process(), and draw_requests
 * counts the redraws asked for. destroy() tears it all down, stopping the client before the ports
 * are deleted.
 */
#include <container/jack/jack_wrapper.h>

#include <new>
#include <stdio.h>

#include <core/canvas/cairo_canvas.h>
#include <core/native_executor.h>
#include <core/process_cycle.h>
#include <metadata/port_list.h>

namespace urx
{
    // The plug-in and the editor are borrowed: destroy() forgets both pointers and deletes
    // neither.
    JACKWrapper::JACKWrapper(plugin_t *plugin, plugin_ui *ui):
        plugin(plugin),
        ui(ui),
        executor(nullptr),
        client_ptr(nullptr),
        client_handle(nullptr),
        draw_requests(0),
        draw_requests_seen(0),
        canvas(nullptr),
        started(false),
        update_pending(true)
    {
    }

    JACKWrapper::~JACKWrapper()
    {
        destroy();
    }

    status_t JACKWrapper::init()
    {
        const plugin_metadata_t *meta = plugin->get_metadata();

        // The server is the user's to start: this host never starts one.
        jack_status_t jstatus = jack_status_t(0);
        client_handle         = jack_client_open(meta->lv2_uid, JackNoStartServer, &jstatus);
        if (client_handle == nullptr)
        {
            fprintf(stderr, "[ERR] Could not connect to JACK (status=0x%08x)\n", unsigned(jstatus));
            return STATUS_JACK_FAILED;
        }
        // The client is held twice: shutdown() may clear client_ptr at any time, while
        // client_handle stays for jack_client_close().
        client_ptr.store(client_handle, std::memory_order_release);

        jack_on_shutdown(client_handle, shutdown, this);
        const jack_nframes_t sample_rate = jack_get_sample_rate(client_handle);

        if (!create_ports(meta->ports))
        {
            fprintf(stderr, "[ERR] Could not initialize JACK client\n");
            // Frees the ports that were made before the failure.
            destroy();
            return STATUS_JACK_FAILED;
        }

        plugin->init(this);
        ui->init(this);
        ui->build();

        // Every widget shows its port's value from the start.
        for (size_t i = 0, n = ui_ports.size(); i < n; ++i)
            ui_ports.at(i)->notifyAll();

        if (jack_set_process_callback(client_handle, process, this) != 0)
        {
            fprintf(stderr, "[ERR] Could not initialize JACK client\n");
            destroy();
            return STATUS_JACK_FAILED;
        }

        plugin->set_sample_rate(long(sample_rate));
        update_pending = true;
        plugin->activate();
        plugin->activate_ui();

        // JACK wakes its process thread through futexes of its own: this
        // flag gives the hand-over of all that init() built a release and
        // acquire pair of ours.
        started.store(true, std::memory_order_release);
        if (jack_activate(client_handle) != 0)
        {
            fprintf(stderr, "[ERR] Could not activate JACK client\n");
            return STATUS_JACK_FAILED;
        }
        return STATUS_OK;
    }

    // Can run twice, as after a failed init() and again from the destructor: pointers are nulled
    // and lists flushed once their contents are released.
    void JACKWrapper::destroy()
    {
        // After a server loss the handle is still ours to close; there is
        // nothing left to deactivate then.
        if (client_handle != nullptr)
        {
            // Deactivating stops the process callback before the ports it works on are deleted
            // below.
            if (client_ptr.exchange(nullptr, std::memory_order_acq_rel) != nullptr)
                jack_deactivate(client_handle);
            jack_client_close(client_handle);
            client_handle = nullptr;
        }
        started.store(false, std::memory_order_relaxed);

        for (size_t i = 0, n = ui_ports.size(); i < n; ++i)
            delete ui_ports.at(i);
        for (size_t i = 0, n = ports.size(); i < n; ++i)
        {
            JACKPort *p = ports.at(i);
            p->destroy();
            delete p;
        }
        ui_ports.flush();
        ports.flush();
        // These mirrors were deleted through ui_ports, so this list is only emptied.
        dsp_to_ui_ports.flush();

        if (plugin != nullptr)
        {
            if (plugin->ui_active())
                plugin->deactivate_ui();
            if (plugin->active())
                plugin->deactivate();
            plugin = nullptr;
        }
        ui = nullptr;

        if (executor != nullptr)
        {
            executor->shutdown();
            delete executor;
            executor = nullptr;
        }

        if (canvas != nullptr)
        {
            canvas->destroy();
            delete canvas;
            canvas = nullptr;
        }
        // The row clones go after the ports, whose metadata pointers lead into them.
        for (size_t i = 0, n = cloned_metadata.size(); i < n; ++i)
            drop_port_metadata(cloned_metadata.at(i));
        cloned_metadata.flush();
    }

    int JACKWrapper::run(size_t samples)
    {
        process_cycle(plugin, ports, samples, update_pending);
        return 0;
    }

    int JACKWrapper::process(jack_nframes_t nframes, void *arg)
    {
        JACKWrapper *w = static_cast<JACKWrapper *>(arg);
        // Until started is seen here, neither the ports nor the plug-in are touched.
        if (!w->started.load(std::memory_order_acquire))
            return 0;
        return w->run(nframes);
    }

    // Only clears the pointer: the dialog is left to the editor's timer and the closing of the
    // handle to destroy().
    void JACKWrapper::shutdown(void *arg)
    {
        static_cast<JACKWrapper *>(arg)->client_ptr.store(nullptr, std::memory_order_release);
    }

    // Made at the first request and kept until destroy(). Null when memory runs out, and then
    // tried again at the next call.
    IExecutor *JACKWrapper::get_executor()
    {
        if (executor == nullptr)
            executor = new (std::nothrow) NativeExecutor();
        return executor;
    }

    void JACKWrapper::query_display_draw()
    {
        draw_requests.fetch_add(1, std::memory_order_release);
    }

    bool JACKWrapper::draws_inline_display() const
    {
        return true;
    }

    bool JACKWrapper::test_display_draw()
    {
        // Several requests since the last call give one redraw: with 5 requested and 2 seen, this
        // returns true and stores 5, then returns false until another request comes.
        const int32_t requests = draw_requests.load(std::memory_order_acquire);
        const bool    changed  = requests != draw_requests_seen;
        draw_requests_seen     = requests;
        return changed;
    }

    // The result belongs to the one canvas kept here, so use it before the next call draws over
    // it.
    canvas_data_t *JACKWrapper::render_inline_display(size_t width, size_t height)
    {
        if (canvas == nullptr)
            canvas = new (std::nothrow) CairoCanvas();
        if ((canvas == nullptr) || (!canvas->init(width, height)))
            return nullptr;

        const bool drawn = plugin->inline_display(canvas, width, height);
        // Finishing the drawing also when it broke off lets the next one
        // resize the canvas.
        canvas_data_t *data = canvas->get_data();
        return (drawn) ? data : nullptr;
    }

    bool JACKWrapper::transfer_dsp_to_ui()
    {
        // This false is what makes the timer report the lost server.
        if (client() == nullptr)
            return false;
        for (size_t i = 0, n = dsp_to_ui_ports.size(); i < n; ++i)
        {
            JACKUIPort *p = dsp_to_ui_ports.at(i);
            if (p->sync())
                p->notifyAll();
        }
        return true;
    }

    // Null when there is no live client, so the caller has to check.
    const char *JACKWrapper::client_id() const
    {
        jack_client_t *c = client();
        return (c != nullptr) ? jack_get_client_name(c) : nullptr;
    }
}
