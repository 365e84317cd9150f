// Full processing cycle of the dynamic processor as a host runs it: 48 kHz,
// 256-sample blocks, four dots, RMS sidechain, a tone whose level swings
// between -40 and -6 dBFS. Reported as ns per sample and channel.

#include <benchmark/benchmark.h>

#include <math.h>
#include <string.h>
#include <memory>
#include <vector>

#include <core/mesh.h>
#include <core/process_cycle.h>
#include <dsp/dsp.h>
#include <plugins/dyna_processor_variants.h>

using namespace urx;

namespace
{
    const long      SR      = 48000;
    const size_t    BLOCK   = 256;
    // 96000 samples are exactly 375 blocks, so the loop in run() wraps on a block boundary.
    const size_t    LENGTH  = SR * 2;   // two seconds of programme, looped

    // One port of any role: a value, or a buffer, or a mesh.
    class BenchPort: public IPort
    {
        public:
            float       value;
            // Not owned: cycle() points it at the host's vectors before each block.
            float      *buffer;
            // Owned by the port and created only for the mesh role; null otherwise.
            mesh_t     *mesh;
            // Set by BenchHost::set() and cleared by pre_process(), so each change is reported
            // once.
            bool        changed;

            explicit BenchPort(const port_t *p):
                IPort(p), value(p->start), buffer(nullptr), mesh(nullptr), changed(false)
            {
                // For a mesh port the metadata's step and start fields are passed as sizes, not as
                // a control's step and default.
                if (p->role == ROLE_MESH)
                    mesh = mesh_t::create(size_t(p->step), size_t(p->start), 64);
            }
            virtual ~BenchPort() override               { mesh_t::destroy(mesh); }

            virtual float   getValue() override         { return value; }
            virtual void    setValue(float v) override  { value = v; }
            // A mesh takes precedence over the buffer; a plain control has neither and returns
            // null.
            virtual void   *getBuffer() override        { return (mesh != nullptr) ? static_cast<void *>(mesh) : buffer; }
            virtual bool    pre_process(size_t) override
            {
                const bool c = changed;
                changed = false;
                return c;
            }
    };

    // Owns the plugin, its ports and the signal data. The destructor body shuts the plugin down
    // while the ports and the wrapper still exist, since members are destroyed only after it.
    class BenchHost
    {
        public:
            std::unique_ptr<plugin_t>                   plugin;
            IWrapper                                    wrapper;
            // Held by pointer so that a port keeps its address while the vector grows; the plugin,
            // in and out refer to the same objects.
            std::vector<std::unique_ptr<BenchPort>>     ports;
            std::vector<BenchPort *>                    in, out;
            std::vector<std::vector<float>>             in_data, out_data;
            bool                                        update;

            BenchHost(plugin_t *p, float input_level_scale):
                plugin(p), update(true)
            {
                dsp::init();
                // The metadata list ends at an entry with a null id. Ports are added in list order
                // and all of them before init().
                for (const port_t *m = p->get_metadata()->ports; m->id != nullptr; ++m)
                {
                    ports.emplace_back(new BenchPort(m));
                    p->add_port(ports.back().get());
                    if (m->role == ROLE_AUDIO)
                        ((m->flags & FLAG_OUTPUT) ? out : in).push_back(ports.back().get());
                }
                p->init(&wrapper);
                p->set_sample_rate(SR);
                p->activate();

                // A 300 Hz tone whose level swings between -40 and -6 dBFS
                // twice a second, slightly different per channel.
                in_data.assign(in.size(), std::vector<float>(LENGTH));
                // Outputs need just one block because each cycle overwrites them, while inputs
                // hold the whole programme.
                out_data.assign(out.size(), std::vector<float>(BLOCK));
                for (size_t c = 0; c < in.size(); ++c)
                    for (size_t i = 0; i < LENGTH; ++i)
                    {
                        const float t   = float(i) / float(SR);
                        // -23 plus or minus 17 gives the -40 and -6 dBFS limits. Two seconds hold
                        // 4 swings and 600 tone periods, so the loop joins without a jump.
                        const float db  = -23.0f + 17.0f * sinf(2.0f * float(M_PI) * 2.0f * t + float(c));
                        in_data[c][i]   = input_level_scale * powf(10.0f, db / 20.0f) *
                            sinf(2.0f * float(M_PI) * 300.0f * t + float(c));
                    }
            }

            ~BenchHost()
            {
                // Deactivation comes before destroy(), the reverse of the order in the
                // constructor.
                plugin->deactivate();
                plugin->destroy();
            }

            // A control and its per-channel copies (id_l, id_r, ...).
            void set(const char *base, float v)
            {
                const size_t n = strlen(base);
                for (auto &p : ports)
                {
                    const char *id = p->metadata()->id;
                    // The id must end after the base or go on with an underscore: "hlr" matches
                    // hlr and hlr_l but not hlrx. A base that matches nothing is ignored without a
                    // message.
                    if ((strncmp(id, base, n) != 0) || ((id[n] != '\0') && (id[n] != '_')))
                        continue;
                    p->value    = v;
                    p->changed  = true;
                }
            }

            // One host cycle over the programme at offset.
            void cycle(size_t offset, bool editor)
            {
                // offset + BLOCK must not exceed LENGTH, because the plugin gets a bare pointer
                // into the programme.
                for (size_t c = 0; c < in.size(); ++c)
                    in[c]->buffer   = &in_data[c][offset];
                for (size_t c = 0; c < out.size(); ++c)
                    out[c]->buffer  = out_data[c].data();

                process_cycle(plugin.get(), ports, BLOCK, update);

                // An open editor takes every mesh, so each is refilled.
                if (editor)
                    for (auto &p : ports)
                        if ((p->mesh != nullptr) && (p->mesh->containsData()))
                            p->mesh->cleanup();
            }
    };

    // Only stores values and marks them changed; the plugin gets to see them in the first cycle.
    void configure(BenchHost &h)
    {
        for (const char *pe : { "pe0", "pe1", "pe2", "pe3" })
            h.set(pe, 1.0f);
        h.set("hlr", 4.0f);
        h.set("llr", 1.5f);
        h.set("scm", 1.0f);    // RMS
    }

    // Takes ownership of p through BenchHost. Setup and signal generation stay outside the loop,
    // but the first cycle, with the settings still pending, is timed.
    void run(benchmark::State &state, plugin_t *p, float scale, bool editor)
    {
        BenchHost h(p, scale);
        configure(h);
        const size_t channels = h.out.size();
        size_t offset = 0;
        for (auto _ : state)
        {
            h.cycle(offset, editor);
            benchmark::DoNotOptimize(h.out_data[0].data());
            // The last block starts at 95744; 95744 + 256 is not below 96000, so the next offset
            // is 0.
            offset = (offset + BLOCK < LENGTH) ? offset + BLOCK : 0;
        }
        // The library multiplies the value by the iteration count, so it is given per iteration.
        // Two channels make 512, and a cycle of 10.24 us then reads as 20 ns.
        state.counters["ns_per_sample_channel"] = benchmark::Counter(
            double(BLOCK * channels),
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    void BM_stereo(benchmark::State &state)
    {
        run(state, new dyna_processor_stereo(), 1.0f, false);
    }

    // Differs from BM_stereo only in emptying the meshes after each cycle, so the gap between the
    // two is the cost of refilling them.
    void BM_stereo_editor(benchmark::State &state)
    {
        run(state, new dyna_processor_stereo(), 1.0f, true);
    }

    // The same programme scaled into the denormal range: the flush-to-zero
    // bracket keeps the cost where it was.
    void BM_stereo_denormal(benchmark::State &state)
    {
        // At the -40 dBFS trough the amplitude is 0.01 * 1e-36 = 1e-38, just below the smallest
        // normal float of about 1.18e-38; at the -6 dBFS peak it is about 5e-37.
        run(state, new dyna_processor_stereo(), 1e-36f, false);
    }

    void BM_mono(benchmark::State &state)
    {
        run(state, new dyna_processor_mono(), 1.0f, false);
    }

    void BM_lr(benchmark::State &state)
    {
        run(state, new dyna_processor_lr(), 1.0f, false);
    }

    void BM_ms(benchmark::State &state)
    {
        run(state, new dyna_processor_ms(), 1.0f, false);
    }
}

BENCHMARK(BM_stereo);
BENCHMARK(BM_stereo_editor);
BENCHMARK(BM_stereo_denormal);
BENCHMARK(BM_mono);
BENCHMARK(BM_lr);
BENCHMARK(BM_ms);
