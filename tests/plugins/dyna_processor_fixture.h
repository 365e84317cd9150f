#ifndef URX_TESTS_PLUGINS_DYNA_PROCESSOR_FIXTURE_H_
#define URX_TESTS_PLUGINS_DYNA_PROCESSOR_FIXTURE_H_

// Shared helpers of the dynamic processor tests: the variants by identifier,
// test signals, and a rig that owns a test host with its audio buffers.

#include <math.h>
#include <string.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <core/canvas/canvas.h>
#include <dsp/dsp.h>

#include <plugins/dyna_processor_variants.h>
#include <plugins/plugin_factory.h>
#include <support/test_host.h>

namespace urx
{
    namespace test
    {
        // The lv2_uid of every variant of the factory table, in its order,
        // then null.
        inline const char * const *variant_uids()
        {
            static const std::vector<const char *> uids = []
            {
                std::vector<const char *> v;
                for (size_t i = 0; i < plugin_factories_count; ++i)
                    v.push_back(plugin_factories[i].metadata->lv2_uid);
                v.push_back(nullptr);
                return v;
            }();
            return uids.data();
        }

        // The same identifiers as a list, for parameterised tests.
        inline std::vector<const char *> variant_list()
        {
            std::vector<const char *> v;
            for (const char * const *p = variant_uids(); *p != nullptr; ++p)
                v.push_back(*p);
            return v;
        }

        // A new plug-in of the variant, through its factory; null for an
        // unknown identifier.
        inline plugin_t *make_variant(const char *uid)
        {
            for (size_t i = 0; i < plugin_factories_count; ++i)
                if (!strcmp(plugin_factories[i].metadata->lv2_uid, uid))
                    return plugin_factories[i].create();
            return nullptr;
        }

        // Suffixes of the per-channel controls: none in mono and stereo.
        inline std::vector<std::string> control_suffixes(const char *uid)
        {
            if (strstr(uid, "_lr"))
                return { "_l", "_r" };
            if (strstr(uid, "_ms"))
                return { "_m", "_s" };
            return { "" };
        }

        // A square wave of amplitude a: peak and RMS level are both a.
        inline void square(float *dst, size_t n, float a, size_t period, size_t phase = 0)
        {
            for (size_t i = 0; i < n; ++i)
                dst[i] = (((i + phase) % period) < period / 2) ? a : -a;
        }

        inline void sine(float *dst, size_t n, float a, float freq, float sr, float phase = 0.0f)
        {
            for (size_t i = 0; i < n; ++i)
                dst[i] = a * sinf(2.0f * float(M_PI) * freq * float(i) / sr + phase);
        }

        // A plug-in variant in a test host, initialised, given a sample rate
        // and activated, with one buffer per audio port.
        class Rig
        {
            public:
                std::unique_ptr<TestHost>           host;
                std::vector<std::vector<float>>     in;
                std::vector<std::vector<float>>     out;

            public:
                Rig(const char *uid, long sr, size_t length):
                    host(new TestHost(make_variant(uid)))
                {
                    if (sr > 0)
                        host->get()->set_sample_rate(sr);
                    host->get()->activate();
                    resize(length);
                }

                void resize(size_t length)
                {
                    in.assign(host->inputs(), std::vector<float>(length, 0.0f));
                    out.assign(host->outputs(), std::vector<float>(length, 0.0f));
                }

                // Every control of a group of per-channel ports, by base id.
                void set_all(const char *base, float value)
                {
                    for (const std::string &s : control_suffixes(host->get()->get_metadata()->lv2_uid))
                        host->set((std::string(base) + s).c_str(), value);
                }

                // Runs the whole buffers (or the first samples) in host blocks.
                void run(size_t block, size_t samples = 0)
                {
                    std::vector<float *> pi, po;
                    for (auto &b : in)
                        pi.push_back(b.data());
                    for (auto &b : out)
                        po.push_back(b.data());
                    if (samples == 0)
                        samples = in[0].size();
                    host->run(pi.data(), po.data(), samples, block);
                }

                // One 4:1 dot at (threshold, threshold) with a hard knee.
                void compressor(float threshold)
                {
                    set_all("pe0", 1.0f);
                    set_all("tl0", threshold);
                    set_all("gl0", threshold);
                    set_all("kn0", 1.0f);
                    set_all("hlr", 4.0f);
                }
        };

        // Steady-state gain of a hard-knee 4:1 dot at threshold t for level x.
        inline float compressor_gain(float x, float t)
        {
            return (x <= t) ? 1.0f : powf(x / t, 0.25f - 1.0f);
        }

        inline bool all_finite(const std::vector<float> &v, size_t from = 0)
        {
            for (size_t i = from; i < v.size(); ++i)
                if (!std::isfinite(v[i]))
                    return false;
            return true;
        }
    }
}

#endif // URX_TESTS_PLUGINS_DYNA_PROCESSOR_FIXTURE_H_
