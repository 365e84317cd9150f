#ifndef URX_TESTS_CONTAINER_VST_VST_TEST_HOST_H_
#define URX_TESTS_CONTAINER_VST_VST_TEST_HOST_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include <container/vst/vst_interface.h>

// A VST 2 host of our own for the tests: it loads a plug-in library with
// dlopen and drives its effect only through the AEffect record, as a host
// does (identify, open, sample rate, block size, mains, parameters,
// process, chunks, editor, close). Its callback answers the version query
// and records automation and the MIDI events the effect sends.

namespace urx
{
    namespace test
    {
        class VSTTestHost
        {
            public:
                struct automation_t
                {
                    int32_t     index;
                    float       value;
                };

            private:
                void                       *library;
                AEffect                    *eff;
                intptr_t                    version_answer;
                size_t                      version_requests;
                std::vector<automation_t>   automated;
                std::vector<std::vector<uint8_t>> midi_sent;   // data bytes per event

            public:
                VSTTestHost();
                ~VSTTestHost();

                VSTTestHost(const VSTTestHost &) = delete;
                VSTTestHost &operator = (const VSTTestHost &) = delete;

            public:
                // Loads the library and asks its entry point (VSTPluginMain,
                // else main) for the effect; false when either fails. The
                // library stays loaded until the host is deleted.
                bool                load(const char *path);
                // Adopts an effect made in this process (no library) with
                // callback() as its host callback.
                void                adopt(AEffect *effect);
                // The host callback, for effects made in this process; it
                // records into the host that last adopted or drove one.
                static vst_host_callback_t  host_callback()     { return callback; }
                // Makes this host the one the callback records into.
                void                select()                        { current_host() = this; }
                // The version the callback answers (default 2400).
                void                set_version_answer(intptr_t v)  { version_answer = v; }

                AEffect            *effect() const                  { return eff; }
                intptr_t            dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0,
                                             void *ptr = nullptr, float opt = 0.0f);

                // Opcodes 0, 10, 11 and 12 as a host starts an effect.
                void                start(float sample_rate, int32_t block_size);
                // Opcode 12 with 0, then opcode 1; the effect is gone.
                void                close();

                // A text opcode into a buffer of `room` bytes that is watched
                // for writes beyond it; *overrun tells whether there were any.
                std::string         text(int32_t opcode, int32_t index, size_t room, bool *overrun = nullptr,
                                         intptr_t *result = nullptr);

                void                set_parameter(int32_t index, float x);
                float               get_parameter(int32_t index);

                // processReplacing, or process (accumulating) with accumulate;
                // one buffer per channel, every buffer `frames` long.
                void                process(std::vector<std::vector<float>> &in,
                                            std::vector<std::vector<float>> &out, bool accumulate = false);

                std::vector<uint8_t> get_chunk();
                intptr_t            set_chunk(const std::vector<uint8_t> &chunk);

                size_t                              versions_asked() const  { return version_requests; }
                const std::vector<automation_t>    &automation() const      { return automated; }
                const std::vector<std::vector<uint8_t>> &midi() const       { return midi_sent; }
                void                                clear_records();

            private:
                static VSTTestHost *&current_host();
                static intptr_t     callback(AEffect *effect, int32_t opcode, int32_t index,
                                             intptr_t value, void *ptr, float opt);
        };

        // The folder of the VST libraries in the build tree.
        const char *vst_build_dir();
        // The loader library of a variant in the build tree.
        std::string vst_loader_path(const char *variant);
    }
}

#endif // URX_TESTS_CONTAINER_VST_VST_TEST_HOST_H_
