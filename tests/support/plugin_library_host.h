#ifndef URX_TESTS_SUPPORT_PLUGIN_LIBRARY_HOST_H_
#define URX_TESTS_SUPPORT_PLUGIN_LIBRARY_HOST_H_

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

#include <metadata/plugin_metadata.h>

// A host of the built LADSPA or LV2 library as a real one drives it: the
// library loaded with dlopen, one instance of a variant made through its C
// interface, every port connected, run() called. An LV2 instance may have
// an editor connected, so that its out_ui carries the meters and graphs an
// editor reads. The port layout comes from the variant's port list, which both
// adapters number the same way on every build.

namespace urx
{
    namespace test
    {
        class PluginLibraryHost
        {
            public:
                enum format_t { LADSPA, LV2 };

            private:
                struct port_slot_t
                {
                    const port_t       *meta;
                    uint32_t            index;
                    std::vector<float>  data;   // a block for audio, one value for a control
                };

                struct lv2_state_t;

                format_t                    format;
                const plugin_metadata_t    *meta;
                void                       *library;
                const void                 *descriptor;
                void                       *handle;
                lv2_state_t                *lv2;
                std::vector<port_slot_t>    slots;
                std::vector<size_t>         audio_in, audio_out, control_out;
                float                       latency;
                std::string                 failure;

            public:
                // Host thread: loads the library at path and makes an instance
                // of the variant at sample_rate with audio buffers of up to
                // max_block frames, for LV2 with an editor connected or not;
                // ok() tells whether it worked.
                PluginLibraryHost(format_t format, const char *path, const plugin_metadata_t &meta,
                                  long sample_rate, size_t max_block, bool editor);
                ~PluginLibraryHost();

                PluginLibraryHost(const PluginLibraryHost &) = delete;
                PluginLibraryHost &operator = (const PluginLibraryHost &) = delete;

                bool                ok() const          { return handle != nullptr; }
                const std::string  &error() const       { return failure; }

                // A control and its per-channel copies (id_l, id_r, ...).
                void                set(const char *base, float value);

                size_t              inputs() const      { return audio_in.size(); }
                size_t              outputs() const     { return audio_out.size(); }
                float              *input(size_t i)     { return slots[audio_in[i]].data.data(); }
                // Audio thread: audio input i reads from data from now on, as
                // a host connects its own buffers before a run.
                void                connect_input(size_t i, float *data);
                const float        *output(size_t i) const { return slots[audio_out[i]].data.data(); }

                // The values of every output control and meter, in port order.
                std::vector<float>  control_outputs() const;
                // The bytes the LV2 instance wrote on out_ui in the last run;
                // empty for LADSPA.
                std::vector<uint8_t> editor_messages() const;

                // Audio thread: one run of samples frames.
                void                run(size_t samples);
        };
    }
}

#endif // URX_TESTS_SUPPORT_PLUGIN_LIBRARY_HOST_H_
