#ifndef URX_TESTS_CONTAINER_VST_VST_PROBE_PLUGIN_H_
#define URX_TESTS_CONTAINER_VST_VST_PROBE_PLUGIN_H_

#include <stddef.h>

#include <string>
#include <vector>

#include <container/vst/vst_interface.h>
#include <core/midi.h>
#include <core/plugin.h>

// A plug-in with a port of every kind the VST adapter knows, which the eight
// variants do not all have: audio, parameters of every mapping (bool,
// enumeration, samples, integer, linear and one with a long identifier), a
// meter and a peak meter, a mesh, a path, MIDI in and out and a port set
// whose rows hold controls. It records what the adapter hands it.

namespace urx
{
    namespace test
    {
        extern const plugin_metadata_t  probe_metadata;
        // A plug-in with audio ports only: nothing to store in a chunk.
        extern const plugin_metadata_t  probe_audio_metadata;

        class ProbePlugin: public plugin_t
        {
            public:
                long                        rate;           // last update_sample_rate
                size_t                      updates;        // update_settings calls
                std::vector<midi_event_t>   midi_seen;      // MIDI input of the last process
                std::vector<midi_event_t>   midi_extra;     // sent after the echo of the input
                std::vector<std::string>    paths_taken;
                std::vector<float>          peak_values;    // written to "peak" in each process
                long                        new_latency;    // taken in each process
                bool                        fill_mesh;      // fill "curve" when it is empty

            public:
                explicit ProbePlugin(const plugin_metadata_t &meta = probe_metadata);

                IPort                      *port(const char *id) const;
                size_t                      port_count() const  { return ports.size(); }
                long                        sample_rate_set() const { return sample_rate; }

                virtual void                update_sample_rate(long sr) override;
                virtual void                update_settings() override;
                virtual void                process(size_t samples) override;
        };

        // An effect of a new probe plug-in, made as the core library makes
        // the variants' effects.
        AEffect                        *make_probe_effect(ProbePlugin **plugin, vst_host_callback_t callback,
                                                          const plugin_metadata_t &meta = probe_metadata);
    }
}

#endif // URX_TESTS_CONTAINER_VST_VST_PROBE_PLUGIN_H_
