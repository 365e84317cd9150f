/*
 * Runs one plug-in instance for the host. init() builds the ports, publishes their counts in the
 * effect, prepares the state buffer and starts the plug-in. For each block the host's buffers are
 * bound to the audio ports and a process cycle runs over all ports, either straight into the
 * host's outputs or through scratch buffers that are added to them. destroy() takes everything
 * down in the order the parts depend on each other.
 */
#include <container/vst/wrapper/vst_wrapper.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include <container/vst/vst_audio_port.h>
#include <container/vst/vst_midi_ports.h>
#include <container/vst/vst_parameter_port.h>
#include <core/native_executor.h>
#include <core/process_cycle.h>
#include <dsp/dsp.h>
#include <metadata/port_list.h>

namespace urx
{
    namespace
    {
        constexpr float MAX_SAMPLE_RATE = 192000.0f;
        // Frames of the accumulating entry's own output buffers.
        constexpr size_t SCRATCH_FRAMES = 4096;
    }

    VSTWrapper::VSTWrapper(plugin_t *plugin, AEffect *effect, vst_host_callback_t master, const char *bundle_path):
        plugin(plugin),
        effect(effect),
        ui(nullptr),
        bundle_path((bundle_path != nullptr) ? strdup(bundle_path) : nullptr),
        root_widget(nullptr),
        window(nullptr),
        parent_window(nullptr),
        sync_timer(0),
        rect{ 0, 0, 0, 0 },
        master(master),
        executor(nullptr),
        chunk(nullptr),
        update_pending(true),
        scratch(nullptr)
    {
    }

    VSTWrapper::~VSTWrapper()
    {
        // destroy() clears each pointer and list it releases, so a call made before this one
        // leaves nothing to free twice.
        destroy();
    }

    bool VSTWrapper::init()
    {
        // On any failure here, what was made so far is left for destroy() to release.
        if (!create_ports(plugin->get_metadata()->ports))
            return false;

        effect->numInputs  = int32_t(inputs.size());
        effect->numOutputs = int32_t(outputs.size());
        effect->numParams  = int32_t(parameters.size());
        // A parameter's place in the list is the number the host knows it by; parameter() looks it
        // up the same way.
        for (size_t i = 0, n = parameters.size(); i < n; ++i)
            parameters.at(i)->set_param_index(ssize_t(i));

        if (outputs.size() > 0)
        {
            // One block for all outputs, SCRATCH_FRAMES floats each: the second output starts at
            // float 4096.
            scratch = static_cast<float *>(calloc(outputs.size() * SCRATCH_FRAMES, sizeof(float)));
            if (scratch == nullptr)
                return false;
        }
        if (!init_state_chunk())
            return false;

        // Comes last, because the plug-in gets this wrapper and can use it at once; ports and
        // state have to be ready.
        plugin->init(this);
        return true;
    }

    void VSTWrapper::destroy()
    {
        // The UI goes first, while the plug-in and the ports it uses still exist.
        destroy_ui();

        // A running task may still reach into the plug-in: stop the worker
        // before anything it could touch goes away.
        if (executor != nullptr)
        {
            executor->shutdown();
            delete executor;
            executor = nullptr;
        }

        if (plugin != nullptr)
        {
            // The plug-in goes before the ports, which it may still use while shutting down.
            plugin->destroy();
            delete plugin;
            plugin = nullptr;
        }

        // UI ports point to the ports behind them, so they are deleted first.
        for (size_t i = 0, n = ui_ports.size(); i < n; ++i)
            delete ui_ports.at(i);
        for (size_t i = 0, n = all_ports.size(); i < n; ++i)
            delete all_ports.at(i);
        // Ports keep pointers to their metadata, so the cloned metadata outlives them.
        for (size_t i = 0, n = cloned_metadata.size(); i < n; ++i)
            drop_port_metadata(cloned_metadata.at(i));
        ui_ports.flush();
        all_ports.flush();
        cloned_metadata.flush();
        // These three lists are only emptied; the ports are deleted through all_ports.
        inputs.flush();
        outputs.flush();
        parameters.flush();

        free(bundle_path);
        bundle_path = nullptr;
        free(chunk);
        chunk = nullptr;
        free(scratch);
        scratch = nullptr;
        master  = nullptr;
        effect  = nullptr;
    }

    // The editor's state before the ports, the latency after processing.
    struct VSTWrapper::cycle_steps_t: public process_cycle_steps_t
    {
            VSTWrapper *w;

            void before_ports(size_t)
            {
                if (w->ui != nullptr)
                    w->plugin->activate_ui();
                else
                    w->plugin->deactivate_ui();
            }

            void after_process(size_t)
            {
                // Latency can change while running, so it is refreshed in every cycle.
                w->effect->initialDelay = int32_t(w->plugin->get_latency());
            }
    };

    void VSTWrapper::run(float **in, float **out, size_t samples)
    {
        // A missing buffer array is accepted only when there are no ports to bind to it.
        if (((in == nullptr) && (inputs.size() > 0)) || ((out == nullptr) && (outputs.size() > 0)))
            return;
        for (size_t i = 0, n = inputs.size(); i < n; ++i)
            inputs.at(i)->bind(in[i]);
        for (size_t i = 0, n = outputs.size(); i < n; ++i)
            outputs.at(i)->bind(out[i]);
        process_cycle(plugin, all_ports, samples, update_pending, cycle_steps_t{ {}, this });
    }

    void VSTWrapper::run_accumulating(float **in, float **out, size_t samples)
    {
        if (((in == nullptr) && (inputs.size() > 0)) || ((out == nullptr) && (outputs.size() > 0)))
            return;

        // The plug-in overwrites its outputs: it writes into buffers of our
        // own, which are then added into the host's.
        for (size_t offset = 0; offset < samples;)
        {
            // Blocks are cut to the size of the scratch buffers: 10000 samples run as 4096, 4096
            // and 1808.
            const size_t k = ((samples - offset) < SCRATCH_FRAMES) ? samples - offset : SCRATCH_FRAMES;
            for (size_t i = 0, n = inputs.size(); i < n; ++i)
                inputs.at(i)->bind(in[i] + offset);
            // The scratch buffers are reused from their start for each piece; only the host's
            // pointers move on by the offset.
            for (size_t i = 0, n = outputs.size(); i < n; ++i)
                outputs.at(i)->bind(&scratch[i * SCRATCH_FRAMES]);
            process_cycle(plugin, all_ports, k, update_pending, cycle_steps_t{ {}, this });
            for (size_t i = 0, n = outputs.size(); i < n; ++i)
                dsp::add(out[i] + offset, &scratch[i * SCRATCH_FRAMES], k);
            offset += k;
        }
    }

    void VSTWrapper::process_events(const VstEvents *events)
    {
        if (events == nullptr)
            return;
        for (size_t i = 0, n = all_ports.size(); i < n; ++i)
        {
            VSTPort      *p    = all_ports.at(i);
            const port_t *meta = p->metadata();
            // The role and direction are checked before the cast, as receive() exists only on MIDI
            // inputs.
            if ((meta->role == ROLE_MIDI) && (!(meta->flags & FLAG_OUTPUT)))
                static_cast<VSTMidiInputPort *>(p)->receive(events);
        }
    }

    void VSTWrapper::set_sample_rate(float sr)
    {
        // The integer conversion below needs a rate in range.
        if (!(sr >= 1.0f))
        {
            fprintf(stderr, "[ERR] Unsupported sample rate: %f\n", double(sr));
            return;
        }
        if (sr > MAX_SAMPLE_RATE)
        {
            fprintf(stderr, "[ERR] Unsupported sample rate: %f, maximum supported sample rate is %ld\n",
                    double(sr), long(MAX_SAMPLE_RATE));
            // Too high a rate is reported but still used, limited: 384000 becomes 192000. This
            // also keeps infinity away from the cast.
            sr = MAX_SAMPLE_RATE;
        }
        plugin->set_sample_rate(long(sr));
        // Has the plug-in's settings updated with a later cycle, since they may depend on the
        // rate.
        update_pending = true;
    }

    void VSTWrapper::set_mains(bool on)
    {
        if (on)
            plugin->activate();
        else
            plugin->deactivate();
    }

    VSTParameterPort *VSTWrapper::parameter(int32_t index) const
    {
        // The sign is tested before the cast, which would turn -1 into a huge index. Callers have
        // to expect null.
        return ((index >= 0) && (size_t(index) < parameters.size())) ? parameters.at(size_t(index)) : nullptr;
    }

    IExecutor *VSTWrapper::get_executor()
    {
        // Created on first request, so plug-ins without background tasks start no worker. If
        // memory runs out the result is null, and the next call tries again.
        if (executor == nullptr)
            executor = new (std::nothrow) NativeExecutor();
        return executor;
    }
}
