/*
 * Runs one plug-in instance over a fixed synthetic signal and folds what comes out into a single
 * 64-bit number. The digest function makes the host, returns early if that failed, sets the
 * controls, then for each block changes controls when due, fills the inputs, runs, and hashes
 * audio, control values and messages in that order. The hash carries over from block to block, so
 * a change to the signal, the settings or the hashing order gives digests that no longer match
 * recorded ones.
 */
#include "adapter_output.h"

#include <math.h>
#include <string.h>
#include <vector>

namespace urx
{
    namespace test
    {
        namespace
        {
            constexpr long   SAMPLE_RATE = 48000;
            // A multiple of 4096 and so of the smaller block sizes too: the changes at 4096 and
            // 8192 frames fall on a block boundary, and the loop ends at exactly 12288 frames.
            constexpr size_t LENGTH      = 3 * 4096;

            struct digest_t
            {
                    uint64_t value = 0xcbf29ce484222325ull;

                    void add(const void *data, size_t bytes)
                    {
                        const uint8_t *b = static_cast<const uint8_t *>(data);
                        for (size_t i = 0; i < bytes; ++i)
                        {
                            value ^= b[i];
                            value *= 0x100000001b3ull;
                        }
                    }
            };

            // Takes i from the start of the programme, not of the block, so the samples do not
            // depend on the block size. The channel shifts both phase and pitch: channel 0 is at
            // 300 Hz, channel 1 at 370 Hz.
            float programme(size_t channel, size_t i)
            {
                const float t  = float(i) / float(SAMPLE_RATE);
                const float db = -23.0f + 17.0f * sinf(2.0f * float(M_PI) * 2.0f * t + float(channel));
                return powf(10.0f, db / 20.0f) * sinf(2.0f * float(M_PI) * (300.0f + 70.0f * float(channel)) * t + float(channel));
            }
        }

        std::string adapter_output_key(PluginLibraryHost::format_t format, const plugin_metadata_t &meta,
                                       size_t block, bool zones)
        {
            return std::string((format == PluginLibraryHost::LADSPA) ? "ladspa " : "lv2 ") + meta.lv2_uid + " " +
                std::to_string(block) + ((zones) ? " zones" : " plain");
        }

        uint64_t adapter_output_digest(PluginLibraryHost::format_t format, const char *path,
                                       const plugin_metadata_t &meta, size_t block, bool zones,
                                       std::string *error)
        {
            PluginLibraryHost host(format, path, meta, SAMPLE_RATE, block, format == PluginLibraryHost::LV2);
            // The error is written only on this path, so callers pass it in empty and test it, not
            // the digest, for failure.
            if (!host.ok())
            {
                *error = host.error();
                return 0;
            }

            for (const char *pe : { "pe0", "pe1", "pe2", "pe3" })
                host.set(pe, 1.0f);
            host.set("hlr", 4.0f);
            host.set("llr", 1.5f);
            host.set("scm", 1.0f);
            if (zones)
            {
                for (const char *z : { "ae0", "ae1", "ae2", "ae3", "re0", "re1", "re2", "re3" })
                    host.set(z, 1.0f);
                host.set("at1", 5.0f);
                host.set("rt2", 400.0f);
            }

            digest_t d;
            for (size_t done = 0; done < LENGTH; done += block)
            {
                if (done >= LENGTH / 3)
                {
                    host.set("g_in", 2.0f);
                    host.set("scr", 1000.0f);
                }
                if (done >= 2 * LENGTH / 3)
                    host.set("sct", 1.0f);

                for (size_t c = 0; c < host.inputs(); ++c)
                {
                    float *in = host.input(c);
                    for (size_t i = 0; i < block; ++i)
                        in[i] = programme(c, done + i);
                }
                host.run(block);

                for (size_t c = 0; c < host.outputs(); ++c)
                    d.add(host.output(c), block * sizeof(float));
                const std::vector<float> controls = host.control_outputs();
                d.add(controls.data(), controls.size() * sizeof(float));
                const std::vector<uint8_t> messages = host.editor_messages();
                d.add(messages.data(), messages.size());
            }
            return d.value;
        }
    }
}
