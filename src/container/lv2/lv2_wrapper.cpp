/*
 * Runs one plug-in instance inside an LV2 host. init() creates the ports and sorts them into lists
 * by the steps they need, so that a block spends little time on tests. connect() then attaches the
 * host's buffers, and each run() takes in editor messages and port values, processes, and hands
 * back outputs, messages and latency. State and the inline display are served by separate calls.
 * The wrapper owns the plug-in, ext, the ports, the canvas and the executor, and destroy() frees
 * them in an order that respects who uses whom.
 */
#include <container/lv2/lv2_wrapper.h>

#include <new>
#include <stdio.h>
#include <string.h>

#include <container/lv2/lv2_control_ports.h>
#include <container/lv2/lv2_executor.h>
#include <container/lv2/lv2_mesh_port.h>
#include <container/lv2/shared/lv2_urid_list.h>
#include <core/canvas/cairo_canvas.h>
#include <core/native_executor.h>
#include <core/process_cycle.h>
#include <dsp/dsp.h>
#include <metadata/port_list.h>

namespace urx
{
    LV2Wrapper::LV2Wrapper(plugin_t *plugin, LV2Extensions *ext):
        plugin(plugin),
        ext(ext),
        executor(nullptr),
        atom_in(nullptr),
        atom_out(nullptr),
        latency_out(nullptr),
        state_requests(0),
        tx_countdown(0),
        tx_period(0),
        ui_clients(0),
        ui_check(true),
        redraw_pending(false),
        update_pending(true),
        other_steps(false),
        canvas(nullptr)
    {
        memset(&display_image, 0, sizeof(display_image));
    }

    LV2Wrapper::~LV2Wrapper()
    {
        destroy();
    }

    // On failure the objects made so far stay in their lists until destroy() frees them.
    bool LV2Wrapper::init(float sample_rate)
    {
        if (!create_ports(plugin->get_metadata()->ports))
            return false;
        // Sorted once all ports exist, because incoming messages look their port up by URID in
        // this list.
        sort_by_urid(plugin_ports);
        sort_by_urid(mesh_ports);
        if ((!init_scan()) || (!init_output_lists()))
            return false;
        // Must follow the two calls above, which fill row_inputs and row_peaks.
        other_steps = (row_inputs.size() != 0) || (row_peaks.size() != 0) || (stepped.size() != 0);

        plugin->init(this);
        plugin->set_sample_rate(long(sample_rate));
        reset_indexed_peaks();

        update_pending = true;
        ui_clients     = 0;
        ui_check       = true;
        // A twentieth of a second in samples: 2400 at 48000 Hz. transmit_atoms() refills its
        // countdown with it, which limits how often redraws and meshes go out.
        tx_period      = long(sample_rate / 20.0f);
        return true;
    }

    // Counts first, because the scan needs its number of slots up front. Slots number only the
    // indexed inputs: with LV2 indexes 0, -1 and 3, the first and third port get slots 0 and 1,
    // and the second goes to row_inputs. connect_scan() counts the same way, so both must change
    // together.
    bool LV2Wrapper::init_scan()
    {
        size_t indexed = 0;
        for (size_t i = 0, n = inputs.size(); i < n; ++i)
            if (inputs.at(i)->get_lv2_index() >= 0)
                ++indexed;
        if (!scan.init(indexed))
            return false;
        size_t slot = 0;
        for (size_t i = 0, n = inputs.size(); i < n; ++i)
        {
            LV2InputPort *port = inputs.at(i);
            if (port->get_lv2_index() >= 0)
                scan.set_port(slot++, port);
            else if (!row_inputs.add(port))
                return false;
        }
        return true;
    }

    // Sorts outputs by when they are reset and handed on. A peak meter with an LV2 index goes to
    // indexed_peaks alone, one without goes to both row_peaks and held_outputs, and a plain output
    // only to held_outputs. An indexed peak in held_outputs too would be handed on twice per
    // block.
    bool LV2Wrapper::init_output_lists()
    {
        for (size_t i = 0, n = peaks.size(); i < n; ++i)
            if (!((peaks.at(i)->get_lv2_index() >= 0) ? indexed_peaks : row_peaks).add(peaks.at(i)))
                return false;
        for (size_t i = 0, n = outputs.size(); i < n; ++i)
        {
            LV2OutputPort *port = outputs.at(i);
            if (((!port->is_peak()) || (port->get_lv2_index() < 0)) && (!held_outputs.add(port)))
                return false;
        }
        return true;
    }

    void LV2Wrapper::reset_indexed_peaks()
    {
        for (size_t i = 0, n = indexed_peaks.size(); i < n; ++i)
            indexed_peaks.at(i)->reset_peak();
    }

    void LV2Wrapper::destroy()
    {
        // The image points at the canvas's pixels, so it is cleared along with the canvas.
        memset(&display_image, 0, sizeof(display_image));
        if (canvas != nullptr)
        {
            canvas->destroy();
            delete canvas;
            canvas = nullptr;
        }

        // A running task may still reach into the plug-in: stop it first.
        if (executor != nullptr)
        {
            executor->shutdown();
            delete executor;
            executor = nullptr;
        }

        if (plugin != nullptr)
        {
            plugin->destroy();
            delete plugin;
            plugin = nullptr;
        }

        // all_ports is the one list that owns the ports; the others only refer to them. Row ports
        // point at cloned metadata, so the clones are dropped after the ports.
        for (size_t i = 0, n = all_ports.size(); i < n; ++i)
            delete all_ports.at(i);
        for (size_t i = 0, n = cloned_metadata.size(); i < n; ++i)
            drop_port_metadata(cloned_metadata.at(i));
        ext_ports.flush();
        all_ports.flush();
        plugin_ports.flush();
        mesh_ports.flush();
        inputs.flush();
        row_inputs.flush();
        scan.destroy();
        outputs.flush();
        peaks.flush();
        indexed_peaks.flush();
        row_peaks.flush();
        held_outputs.flush();
        stepped.flush();
        cloned_metadata.flush();

        // Goes last, since the ports keep a pointer to it and the executor was built from its
        // schedule.
        delete ext;
        ext = nullptr;
    }

    // The host's indexes run through ext_ports first, then the fixed extras: with 10 ports, 10 is
    // the atom input, 11 the atom output and 12 the latency.
    void LV2Wrapper::connect(uint32_t index, void *data)
    {
        const size_t n = ext_ports.size();
        if (index < n)
        {
            LV2Port *port = ext_ports.at(index);
            port->bind(data);
            // Outputs pass this test as well, but connect_scan() finds no match among the inputs
            // and changes nothing for them.
            if ((port->metadata()->role == ROLE_CONTROL) || (port->metadata()->role == ROLE_METER))
                connect_scan(port, static_cast<const float *>(data));
        }
        else if (index == n)
            atom_in = static_cast<LV2_Atom_Sequence *>(data);
        else if (index == n + 1)
            atom_out = static_cast<LV2_Atom_Sequence *>(data);
        else if (index == n + 2)
            latency_out = static_cast<float *>(data);
        else
            fprintf(stderr, "[WRN] Unknown bind port: %d\n", int(index));
    }

    void LV2Wrapper::connect_scan(LV2Port *port, const float *data)
    {
        // The scan holds the indexed inputs in the order of inputs.
        size_t slot = 0;
        for (size_t i = 0, n = inputs.size(); i < n; ++i)
        {
            LV2InputPort *in = inputs.at(i);
            if (in->get_lv2_index() < 0)
                continue;
            if (in == port)
            {
                scan.connect(slot, data);
                return;
            }
            ++slot;
        }
    }

    void LV2Wrapper::activate()
    {
        plugin->activate();
        // Otherwise a peak left from before the pause could show up in the first block's meters.
        reset_indexed_peaks();
    }

    void LV2Wrapper::deactivate()
    {
        plugin->deactivate();
    }

    // The editor hook and the atom messages around the ports, the latency
    // after them.
    struct LV2Wrapper::cycle_steps_t: public process_cycle_steps_t
    {
            LV2Wrapper *w;

            void before_ports(size_t)
            {
                // The editor hook only after the count of editors changed
                // (and in the first block, the plug-in starting with its
                // flag on): most blocks test one flag.
                if (w->ui_check)
                {
                    w->ui_check          = false;
                    // Messages are read further down, so an editor that connects in this block is
                    // noticed here in the next one. A second editor raises the count from 1 to 2,
                    // but connected still equals ui_active() and no hook is called.
                    const bool connected = (w->ui_clients >= 1);
                    if (connected != w->plugin->ui_active())
                    {
                        if (connected)
                            w->plugin->activate_ui();
                        else
                            w->plugin->deactivate_ui();
                    }
                }

                // Meshes that were never handed to the plug-in yet.
                if (w->tx_countdown <= 0)
                    w->release_meshes();
                // Comes before the port steps, so a path sent by the editor is already pending
                // when its port is stepped in this block.
                if (w->atoms_to_receive())
                    w->receive_atoms();
            }

            void after_process(size_t samples)
            {
                w->transmit(samples);
            }

            void after_ports(size_t)
            {
                // Read after processing, so a latency that changed during the block reaches the
                // host with it.
                if (w->latency_out != nullptr)
                    *w->latency_out = float(w->plugin->get_latency());
            }
    };

    namespace
    {
        // The ports the cycle steps: the control inputs with an LV2 index
        // through the scan of their host values, the row members, the
        // outputs in lists that spare the steps the test of their kind (the
        // peak meters without an LV2 index start at 0 before processing,
        // every output goes to the host after it, and a peak meter with an
        // LV2 index then starts at 0 in the same step, as it did when the
        // plug-in was set up or activated), with direct calls, and the other
        // ports with steps.
        struct lv2_cycle_ports_t
        {
                control_scan_t<LV2InputPort> &inputs;
                cvector<LV2InputPort>        &row_inputs;
                cvector<LV2OutputPort>       &row_peaks;
                cvector<LV2OutputPort>       &held_outputs;
                cvector<LV2OutputPort>       &indexed_peaks;
                cvector<LV2Port>             &stepped;
                bool                          other_steps; // row members or stepped ports: most variants have none
        };

        bool pre_process_ports(lv2_cycle_ports_t &p, size_t samples)
        {
            bool changed = p.inputs.scan(samples);
            if (!p.other_steps)
                return changed;
            // The step stands to the left of || here and in the return below. The other way round,
            // the first change would short-circuit the rest, and later ports would miss their
            // step.
            for (size_t i = 0, n = p.row_inputs.size(); i < n; ++i)
                changed = p.row_inputs.at(i)->pre_process(samples) || changed;
            for (size_t i = 0, n = p.row_peaks.size(); i < n; ++i)
                p.row_peaks.at(i)->reset_peak();
            return pre_process_ports(p.stepped, samples) || changed;
        }

        void post_process_ports(lv2_cycle_ports_t &p, size_t samples)
        {
            for (size_t i = 0, n = p.held_outputs.size(); i < n; ++i)
                p.held_outputs.at(i)->hand_on();
            for (size_t i = 0, n = p.indexed_peaks.size(); i < n; ++i)
            {
                LV2OutputPort *port = p.indexed_peaks.at(i);
                // The host must get the value before the reset, or it would read 0 in place of the
                // block's peak.
                port->hand_on();
                port->reset_peak();
            }
            if (p.other_steps)
                post_process_ports(p.stepped, samples);
        }
    }

    void LV2Wrapper::run(size_t samples)
    {
        // Holds references to the lists, so building it for each block copies none of them.
        lv2_cycle_ports_t cycle_ports{ scan, row_inputs, row_peaks, held_outputs, indexed_peaks, stepped, other_steps };
        process_cycle(plugin, cycle_ports, samples, update_pending, cycle_steps_t{ {}, this });
    }

    LV2_State_Status LV2Wrapper::save_state(LV2_State_Store_Function store, LV2_State_Handle handle)
    {
        ext->state_store  = store;
        ext->state_handle = handle;
        // Goes through all_ports, not just the host's ports, since row members and paths have no
        // LV2 index and would be lost otherwise. The callback is valid only during this call,
        // hence the reset to null afterwards.
        for (size_t i = 0, n = all_ports.size(); i < n; ++i)
            all_ports.at(i)->save();
        ext->state_store  = nullptr;
        ext->state_handle = nullptr;
        return LV2_STATE_SUCCESS;
    }

    LV2_State_Status LV2Wrapper::restore_state(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
    {
        ext->state_retrieve = retrieve;
        ext->state_handle   = handle;
        // Each port decides what a missing value means: a path port clears its path, while a port
        // set keeps its current row.
        for (size_t i = 0, n = all_ports.size(); i < n; ++i)
            all_ports.at(i)->restore();
        ext->state_retrieve = nullptr;
        ext->state_handle   = nullptr;
        return LV2_STATE_SUCCESS;
    }

    LV2_Inline_Display_Image_Surface *LV2Wrapper::render_inline_display(uint32_t width, uint32_t height)
    {
        dsp_context_t ctx;
        dsp::start(&ctx);

        if (canvas == nullptr)
            canvas = new (std::nothrow) CairoCanvas();

        // Stays null if there is no canvas or nothing was drawn. Failures fall through instead of
        // returning early, so that dsp::finish() always pairs with dsp::start().
        LV2_Inline_Display_Image_Surface *image = nullptr;
        if (canvas != nullptr)
        {
            const bool drawn = plugin->inline_display(canvas, width, height);
            // Finishing also unlocks the canvas size when the drawing broke
            // off, so the next request may resize it.
            canvas_data_t *data = canvas->get_data();
            if ((drawn) && (data != nullptr) && (data->pixels != nullptr))
            {
                // Only borrowed: the canvas keeps the pixels, and the next drawing or destroy()
                // may replace them.
                display_image.data   = data->pixels;
                display_image.width  = int(data->width);
                display_image.height = int(data->height);
                display_image.stride = int(data->stride);
                image                = &display_image;
            }
        }

        dsp::finish(&ctx);
        return image;
    }

    // Created on first request, so a plug-in that never asks for one has none. The host's
    // scheduler is preferred when it offers one. If the allocation fails the caller gets null, and
    // the next call tries again.
    IExecutor *LV2Wrapper::get_executor()
    {
        if (executor == nullptr)
        {
            if (ext->schedule != nullptr)
                executor = new (std::nothrow) LV2Executor(ext->schedule);
            else
                executor = new (std::nothrow) NativeExecutor();
        }
        return executor;
    }

    // Only sets a flag; transmit_atoms() passes it to the host at its next tick, so many requests
    // within one period lead to a single redraw.
    void LV2Wrapper::query_display_draw()
    {
        redraw_pending = true;
    }

    bool LV2Wrapper::draws_inline_display() const
    {
        return true;
    }
}
