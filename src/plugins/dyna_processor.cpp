#include <plugins/dyna_processor.h>

#include <stdlib.h>
#include <new>

#include <core/align.h>
#include <core/conversions.h>
#include <dsp/dsp.h>
#include <metadata/port_list.h>

namespace urx
{
    // Takes ports in list order: to take a port uses the one at k and
    // advances, to skip only advances; past the end it yields null, which
    // it remembers.
    struct port_walker_t
    {
        const cvector<IPort>   &ports;
        size_t                  k;
        bool                    missing;

        IPort *take()
        {
            IPort *p    = ports[k++];
            missing     = missing || (p == nullptr);
            return p;
        }

        void skip(size_t n)     { k += n; }
    };

    dyna_processor_base::channel_t::channel_t():
        in_buf(nullptr), out_buf(nullptr), sc_buf(nullptr), env_buf(nullptr),
        gain_buf(nullptr), ext_buf(nullptr),
        sc_listen(false), sync(SYNC_MODEL), sc_type(SC_FEED_FORWARD),
        makeup(1.0f), feedback(0.0f), dry_gain(1.0f), wet_gain(0.0f),
        dot_in(0.0f), dot_out(0.0f),
        p_in(nullptr), p_out(nullptr), p_sc_in(nullptr),
        p_graph(), p_meter(),
        p_sc_type(nullptr), p_sc_mode(nullptr), p_sc_listen(nullptr),
        p_sc_source(nullptr), p_sc_reactivity(nullptr), p_sc_preamp(nullptr),
        p_dot_on(), p_dot_in(), p_dot_out(), p_dot_knee(),
        p_attack_on(), p_attack_level(), p_attack_time(),
        p_release_on(), p_release_level(), p_release_time(),
        p_low_ratio(nullptr), p_high_ratio(nullptr), p_makeup(nullptr),
        p_dry(nullptr), p_wet(nullptr), p_curve(nullptr), p_model(nullptr)
    {
    }

    dyna_processor_base::channel_t::~channel_t()
    {
        // Members go in reverse order through their own destructors.
    }

    dyna_processor_base::dyna_processor_base(const plugin_metadata_t &meta, bool sidechain, size_t mode):
        plugin_t(meta),
        mode(mode),
        has_sidechain(sidechain),
        channels(nullptr),
        curve_levels(nullptr),
        time_axis(nullptr),
        pause(false),
        clear(false),
        ms_listen(false),
        input_gain(1.0f),
        display_buffer(nullptr),
        p_bypass(nullptr),
        p_in_gain(nullptr),
        p_out_gain(nullptr),
        p_pause(nullptr),
        p_clear(nullptr),
        p_ms_listen(nullptr),
        storage(nullptr),
        bound(false),
        rate_ready(false),
        settings_pending(true),
        graph_period(0)
    {
    }

    dyna_processor_base::~dyna_processor_base()
    {
    }

    size_t dyna_processor_base::channel_count() const
    {
        return (mode == PROC_MONO) ? 1 : 2;
    }

    void dyna_processor_base::init(IWrapper *wrapper)
    {
        plugin_t::init(wrapper);
        if (channels != nullptr)
            return;

        const size_t n = channel_count();
        channels = new (std::nothrow) channel_t[n];
        if (channels == nullptr)
            return;

        // Five block buffers per channel (six with an external sidechain),
        // the curve levels and the time axis.
        const size_t per_channel = (has_sidechain) ? 6 : 5;
        const size_t floats = per_channel * BLOCK_SAMPLES * n + CURVE_POINTS + GRAPH_POINTS;
        storage = malloc(floats * sizeof(float) + 16);
        if (storage == nullptr)
            return;

        float *ptr      = ALIGN_PTR(static_cast<float *>(storage), 16);
        curve_levels    = ptr;
        ptr            += CURVE_POINTS;
        time_axis       = ptr;
        ptr            += GRAPH_POINTS;
        for (size_t i = 0; i < n; ++i)
        {
            channel_t *c    = &channels[i];
            c->in_buf       = ptr;  ptr += BLOCK_SAMPLES;
            c->out_buf      = ptr;  ptr += BLOCK_SAMPLES;
            c->sc_buf       = ptr;  ptr += BLOCK_SAMPLES;
            c->env_buf      = ptr;  ptr += BLOCK_SAMPLES;
            c->gain_buf     = ptr;  ptr += BLOCK_SAMPLES;
            if (has_sidechain)
            {
                c->ext_buf  = ptr;
                ptr        += BLOCK_SAMPLES;
            }
        }
        if (mode == PROC_STEREO)
        {
            // The linked channels share one level, envelope and gain.
            channels[1].sc_buf      = channels[0].sc_buf;
            channels[1].env_buf     = channels[0].env_buf;
            channels[1].gain_buf    = channels[0].gain_buf;
        }

        for (size_t i = 0; i < n; ++i)
            if (!channels[i].sidechain.init(n, SC_MAX_REACTIVITY))
                return;

        bind_ports();

        for (size_t i = 0; i < CURVE_POINTS; ++i)
            curve_levels[i] = db_to_gain(float(i) * 0.3764706f - 72.0f);
        for (size_t i = 0; i < GRAPH_POINTS; ++i)
            time_axis[i]    = 5.0f - float(i) * 0.012531328f;

        // A rate that arrived before init() had nothing to configure yet.
        if (sample_rate > 0)
            update_sample_rate(sample_rate);
    }

    void dyna_processor_base::bind_ports()
    {
        const size_t n      = channel_count();
        const bool stereo   = (mode == PROC_STEREO);
        port_walker_t pw    = { ports, 0, false };

        for (size_t i = 0; i < n; ++i)
            channels[i].p_in        = pw.take();
        for (size_t i = 0; i < n; ++i)
            channels[i].p_out       = pw.take();
        if (has_sidechain)
            for (size_t i = 0; i < n; ++i)
                channels[i].p_sc_in = pw.take();

        p_bypass        = pw.take();
        p_in_gain       = pw.take();
        p_out_gain      = pw.take();
        p_pause         = pw.take();
        p_clear         = pw.take();

        if ((mode == PROC_LEFT_RIGHT) || (mode == PROC_MID_SIDE))
            pw.skip(1);     // psel: read by the editor only
        if (mode == PROC_MID_SIDE)
            p_ms_listen = pw.take();

        for (size_t i = 0; i < n; ++i)
        {
            channel_t *c = &channels[i];
            if ((stereo) && (i > 0))
            {
                const channel_t *f  = &channels[0];
                c->p_sc_type        = f->p_sc_type;
                c->p_sc_mode        = f->p_sc_mode;
                c->p_sc_listen      = f->p_sc_listen;
                c->p_sc_source      = f->p_sc_source;
                c->p_sc_reactivity  = f->p_sc_reactivity;
                c->p_sc_preamp      = f->p_sc_preamp;
                continue;
            }
            c->p_sc_type        = pw.take();
            c->p_sc_mode        = pw.take();
            c->p_sc_listen      = pw.take();
            if (mode != PROC_MONO)
                c->p_sc_source  = pw.take();
            c->p_sc_reactivity  = pw.take();
            c->p_sc_preamp      = pw.take();
        }

        for (size_t i = 0; i < n; ++i)
        {
            channel_t *c = &channels[i];
            if ((stereo) && (i > 0))
            {
                // The second channel shares the settings, not the graphs.
                const channel_t *f  = &channels[0];
                for (size_t j = 0; j < 4; ++j)
                {
                    c->p_dot_on[j]          = f->p_dot_on[j];
                    c->p_dot_in[j]          = f->p_dot_in[j];
                    c->p_dot_out[j]         = f->p_dot_out[j];
                    c->p_dot_knee[j]        = f->p_dot_knee[j];
                    c->p_attack_on[j]       = f->p_attack_on[j];
                    c->p_attack_level[j]    = f->p_attack_level[j];
                    c->p_release_on[j]      = f->p_release_on[j];
                    c->p_release_level[j]   = f->p_release_level[j];
                }
                for (size_t j = 0; j < 5; ++j)
                {
                    c->p_attack_time[j]     = f->p_attack_time[j];
                    c->p_release_time[j]    = f->p_release_time[j];
                }
                c->p_low_ratio      = f->p_low_ratio;
                c->p_high_ratio     = f->p_high_ratio;
                c->p_makeup         = f->p_makeup;
                c->p_dry            = f->p_dry;
                c->p_wet            = f->p_wet;
                continue;
            }

            c->p_attack_time[0]     = pw.take();
            c->p_release_time[0]    = pw.take();
            for (size_t j = 0; j < 4; ++j)
            {
                c->p_dot_on[j]          = pw.take();
                c->p_dot_in[j]          = pw.take();
                c->p_dot_out[j]         = pw.take();
                c->p_dot_knee[j]        = pw.take();
                c->p_attack_on[j]       = pw.take();
                c->p_attack_level[j]    = pw.take();
                c->p_attack_time[j + 1] = pw.take();
                c->p_release_on[j]      = pw.take();
                c->p_release_level[j]   = pw.take();
                c->p_release_time[j + 1]= pw.take();
            }
            c->p_low_ratio      = pw.take();
            c->p_high_ratio     = pw.take();
            c->p_makeup         = pw.take();
            c->p_dry            = pw.take();
            c->p_wet            = pw.take();
            pw.skip(4);         // cmv, slv, elv, grv: editor only
            c->p_model          = pw.take();
            c->p_curve          = pw.take();
            c->p_graph[GRAPH_SC]    = pw.take();
            c->p_graph[GRAPH_ENV]   = pw.take();
            c->p_graph[GRAPH_GAIN]  = pw.take();
            c->p_meter[LEVEL_SC]    = pw.take();
            c->p_meter[LEVEL_CURVE] = pw.take();
            c->p_meter[LEVEL_ENV]   = pw.take();
            c->p_meter[LEVEL_GAIN]  = pw.take();
        }

        for (size_t i = 0; i < n; ++i)
        {
            channel_t *c = &channels[i];
            pw.skip(2);         // ilv, olv: editor only
            c->p_graph[GRAPH_IN]    = pw.take();
            c->p_graph[GRAPH_OUT]   = pw.take();
            c->p_meter[LEVEL_IN]    = pw.take();
            c->p_meter[LEVEL_OUT]   = pw.take();
        }

        // An adapter that handed over fewer ports than the list has would
        // leave settings unbound: such a plug-in only passes audio through.
        bound = (!pw.missing) && (pw.k <= ports.size()) && (pw.k == port_list_size(meta->ports));
    }

    void dyna_processor_base::update_sample_rate(long sr)
    {
        rate_ready = false;
        if ((!bound) || (sr <= 0))
            return;

        graph_period = size_t(seconds_to_samples(float(sr), GRAPH_PERIOD));

        bool ok = true;
        const size_t n = channel_count();
        for (size_t i = 0; i < n; ++i)
        {
            channel_t *c = &channels[i];
            c->bypass.init(int(sr), BYPASS_FADE);
            c->processor.set_sample_rate(size_t(sr));
            ok = c->sidechain.set_sample_rate(size_t(sr)) && ok;
            for (size_t j = 0; j < GRAPH_TOTAL; ++j)
                c->graphs[j].init(GRAPH_POINTS, graph_period);
            c->graphs[GRAPH_GAIN].fill(1.0f);
            c->graphs[GRAPH_GAIN].set_method(METER_KEEP_MINIMUM);
        }

        // A sidechain without its history cannot process. The fades were
        // reset to wet and the reaction times belong to the old rate: the
        // ports are applied again before the next block.
        rate_ready          = ok;
        settings_pending    = true;
    }

    void dyna_processor_base::ui_activated()
    {
        if (channels == nullptr)
            return;
        const size_t n = channel_count();
        for (size_t i = 0; i < n; ++i)
            channels[i].sync.fetch_or(SYNC_CURVE | SYNC_MODEL);
    }

    void dyna_processor_base::destroy()
    {
        if (channels != nullptr)
        {
            const size_t n = channel_count();
            for (size_t i = 0; i < n; ++i)
                channels[i].sidechain.destroy();
            delete [] channels;
            channels = nullptr;
        }
        if (storage != nullptr)
        {
            free(storage);
            storage         = nullptr;
            curve_levels    = nullptr;
            time_axis       = nullptr;
        }
        if (display_buffer != nullptr)
        {
            display_buffer->detroy();
            display_buffer  = nullptr;
        }
        bound       = false;
        rate_ready  = false;

        plugin_t::destroy();
    }
}
