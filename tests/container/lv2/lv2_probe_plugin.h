#ifndef URX_TESTS_CONTAINER_LV2_LV2_PROBE_PLUGIN_H_
#define URX_TESTS_CONTAINER_LV2_LV2_PROBE_PLUGIN_H_

#include <stddef.h>
#include <string>
#include <vector>

#include <lv2/core/lv2.h>

#include <core/plugin.h>
#include <core/midi.h>

// A plug-in with a port of every kind the LV2 adapter knows (audio, control,
// meter, peak meter, MIDI in and out, mesh, path and a port set whose rows
// hold controls), which the eight variants do not all have. It records what
// the adapter hands it and fills its outputs from what the test asks for.

namespace urx
{
    namespace test
    {
        extern const plugin_metadata_t  probe_metadata;
        // Rows of the port set "band", and its members per row.
        constexpr size_t PROBE_BANDS            = 64;
        constexpr size_t PROBE_BAND_MEMBERS     = 3;
        // Items and buffers of the mesh "curve".
        constexpr size_t PROBE_MESH_ITEMS       = 4;
        constexpr size_t PROBE_MESH_BUFFERS     = 2;

        extern const char               probe_uri[];

        class ProbePlugin: public plugin_t
        {
            public:
                size_t                  updates;        // update_settings calls
                size_t                  ui_on;          // ui_activated calls
                size_t                  ui_off;         // ui_deactivated calls
                size_t                  mesh_fills;
                std::vector<float>      meter_values;   // written to "meter" in each process
                std::vector<float>      peak_values;    // written to "peak" in each process
                std::vector<midi_event_t> midi_seen;    // MIDI input of the last process
                std::vector<midi_event_t> midi_extra;   // sent after the echo of the input
                std::vector<std::string> paths_taken;
                bool                    draw;           // inline_display draws

            public:
                ProbePlugin();

                IPort                  *port(const char *id) const;
                IPort                  *port_at(size_t i) const { return ports[i]; }
                size_t                  port_count() const      { return ports.size(); }
                IWrapper               *host() const    { return wrapper; }

                virtual void            ui_activated() override;
                virtual void            update_settings() override;
                virtual void            process(size_t samples) override;
                virtual bool            inline_display(ICanvas *canvas, size_t width, size_t height) override;
                virtual void            ui_deactivated() override;
        };

        // A descriptor whose functions are the library's, for an instance
        // made with make_probe_instance().
        const LV2_Descriptor           *probe_descriptor();

        // An LV2 instance of the probe, made as instantiate makes one, with
        // the host's features; *plugin receives the plug-in it drives.
        LV2_Handle                      make_probe_instance(const LV2_Feature * const *features, float sample_rate,
                                                            ProbePlugin **plugin);
    }
}

#endif // URX_TESTS_CONTAINER_LV2_LV2_PROBE_PLUGIN_H_
