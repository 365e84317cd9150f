/*
 * Builds, configures and releases the state of a dynamics plug-in. init allocates the channels,
 * carves their buffers out of one block and binds the adapter's ports, checking each against its
 * expected identifier. update_sample_rate then sets up what depends on the rate and does nothing
 * until the binding has succeeded; either call may come first, because init applies a rate that is
 * already known. The flags bound and rate_ready record how far this has got, and destroy clears
 * both.
 */
#include <plugins/dyna_processor.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <initializer_list>
#include <new>

#include <core/align.h>
#include <core/conversions.h>
#include <dsp/dsp.h>
#include <metadata/port_list.h>

namespace urx
{
    namespace
    {
        // Takes the adapter's ports in list order and checks each against
        // the identifier the binding expects: a base identifier, for the
        // ports of a dot its number, and the channel's postfix. A missing
        // port or one of another identifier fails the binding; the first
        // such port is reported.
        class port_binder_t
        {
            private:
                // Held by reference, so the adapter's list must outlive the binder.
                const cvector<IPort> &ports;
                const char           *variant;
                // Index of the next port to take. It moves on after a mismatch too, so later ports
                // are still compared at their own positions.
                size_t                k;
                // Once set it stays set, which keeps the report to the first failure.
                bool                  failed;

            public:
                port_binder_t(const cvector<IPort> &ports, const char *variant):
                    ports(ports), variant(variant), k(0), failed(false)
                {
                }

                // The port at the walk's position, or null when it is not
                // the expected one.
                IPort *take(const char *base, const char *postfix)
                {
                    // A negative number means that the identifier has no dot part.
                    return next(base, -1, postfix);
                }

                // The dot's number goes between base and postfix: "tl" with dot 2 and "_m" expects
                // "tl2_m".
                IPort *take(const char *base, size_t dot, const char *postfix)
                {
                    return next(base, long(dot), postfix);
                }

                // Ports the editor reads and the plug-in does not.
                void skip(const char *base, const char *postfix)
                {
                    // The port is still checked and the position still moves on; leaving the call
                    // out would shift the ports that follow.
                    next(base, -1, postfix);
                }

                // True when every port matched and the list has no more.
                bool complete(const port_t *list)
                {
                    const size_t entries = port_list_size(list);
                    // Catches a list that is longer than the binding. After an earlier failure the
                    // count is not reported as well.
                    if ((!failed) && (k != entries))
                    {
                        fprintf(stderr, "[ERR] %s: the binding took %zu of %zu ports; the plug-in passes audio through\n",
                                variant, k, entries);
                        failed = true;
                    }
                    return !failed;
                }

            private:
                IPort *next(const char *base, long dot, const char *postfix)
                {
                    // A longer identifier would be cut here and could then not match the port's
                    // full one.
                    char expected[32];
                    if (dot >= 0)
                        snprintf(expected, sizeof(expected), "%s%ld%s", base, dot, postfix);
                    else
                        snprintf(expected, sizeof(expected), "%s%s", base, postfix);

                    // The position moves on before the check, which is why fail() reports k - 1.
                    IPort        *p = ports[k++];
                    const port_t *m = (p != nullptr) ? p->metadata() : nullptr;
                    if ((m != nullptr) && (m->id != nullptr) && (!strcmp(m->id, expected)))
                        return p;
                    fail(expected, m);
                    return nullptr;
                }

                void fail(const char *expected, const port_t *found)
                {
                    if (!failed)
                        fprintf(stderr, "[ERR] %s: port %zu is %s, expected %s; the plug-in passes audio through\n",
                                variant, k - 1,
                                ((found != nullptr) && (found->id != nullptr)) ? found->id : "missing", expected);
                    failed = true;
                }
        };

        // Postfixes of a channel's ports, by group.
        struct channel_postfixes_t
        {
                const char *audio;    // in, out, sc
                const char *settings; // sidechain and dynamics controls, curve graphs
                const char *meters;   // input and output level graphs and meters
        };

        // The channel must be 0 or 1, as it indexes the two-entry tables; mono does not look at
        // it. The strings are literals or static, so the returned pointers stay valid.
        channel_postfixes_t channel_postfixes(size_t mode, size_t channel)
        {
            static const char * const lr[] = { "_l", "_r" };
            static const char * const ms[] = { "_m", "_s" };
            switch (mode)
            {
                case dyna_processor_base::PROC_MONO:
                    return { "", "", "" };
                // Both channels share one set of controls, hence the empty settings postfix, but
                // each has its own audio ports and meters.
                case dyna_processor_base::PROC_STEREO:
                    return { lr[channel], "", lr[channel] };
                case dyna_processor_base::PROC_LEFT_RIGHT:
                    return { lr[channel], lr[channel], lr[channel] };
                // Mid/side arrives here: its audio ports are left and right, while its controls
                // and meters belong to mid and side.
                default:
                    return { lr[channel], ms[channel], ms[channel] };
            }
        }
    }

    // The buffer pointers stay null until init() carves them out of storage; ext_buf stays null
    // for good without an external sidechain.
    dyna_processor_base::channel_t::channel_t():
        in_buf(nullptr), out_buf(nullptr), out_own(nullptr), sc_buf(nullptr), env_buf(nullptr),
        gain_buf(nullptr), ext_buf(nullptr),
        sc_listen(false), sync(SYNC_MODEL), sc_type(SC_FEED_FORWARD),
        makeup(1.0f), feedback(0.0f), sc_peak(NAN), out_peak(NAN), gain_max(NAN), gain_min(0.0f), env_peak(NAN), dry_gain(1.0f), wet_gain(0.0f), mix_wet(0.0f), mixes_dry(true),
        dot_in(0.0f), dot_out(0.0f),
        p_in(nullptr), p_out(nullptr), p_sc_in(nullptr),
        p_graph(), p_meter(),
        p_curve(nullptr), p_model(nullptr)
    {
    }

    dyna_processor_base::channel_t::~channel_t()
    {
        // Members go in reverse order through their own destructors.
    }

    // Allocates nothing. A null channels pointer tells init() that the work is still to be done,
    // and settings_pending starts true because no port value has been applied yet.
    dyna_processor_base::dyna_processor_base(const plugin_metadata_t &meta, bool sidechain, size_t mode):
        plugin_t(meta),
        mode(mode),
        has_sidechain(sidechain),
        channels(nullptr),
        curve_levels(nullptr),
        time_axis(nullptr),
        pause(false),
        clear(false),
        display_drawn(false),
        ms_listen(false),
        uses_external(false),
        feedback_mask(0),
        input_gain(1.0f),
        display_buffer(nullptr),
        histories(),
        history_count(0),
        history_mesh_count(0),
        history_meshes_known(false),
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

    // The channels, the storage and the display buffer are released by destroy(), not here.
    dyna_processor_base::~dyna_processor_base()
    {
    }

    // Any early return on a failed allocation comes before bind_ports(), so bound stays false and
    // update_sample_rate() goes on refusing to configure anything. What was allocated by then is
    // kept for destroy() to release.
    void dyna_processor_base::init(IWrapper *wrapper)
    {
        plugin_t::init(wrapper);
        display_drawn = (wrapper != nullptr) && wrapper->draws_inline_display();
        // A repeated call keeps the existing channels and buffers; only the wrapper and the
        // display flag are taken anew.
        if (channels != nullptr)
            return;

        const size_t n = channel_count();
        // The nothrow form gives null instead of an exception, so this failure takes the same path
        // as the others.
        channels       = new (std::nothrow) channel_t[n];
        if (channels == nullptr)
            return;

        // Five block buffers per channel (six with an external sidechain),
        // the curve levels and the time axis.
        const size_t per_channel = (has_sidechain) ? 6 : 5;
        const size_t floats      = per_channel * BLOCK_SAMPLES * n + CURVE_POINTS + GRAPH_POINTS;
        // The 16 spare bytes leave room to move the start up to a 16-byte boundary. storage keeps
        // the address malloc returned, since that is the one free() needs.
        storage                  = malloc(floats * sizeof(float) + 16);
        if (storage == nullptr)
            return;

        // Just this first address is aligned explicitly. The buffers carved after it start on 16
        // bytes as long as the sizes before them are multiples of four floats.
        float *ptr   = ALIGN_PTR(static_cast<float *>(storage), 16);
        curve_levels = ptr;
        ptr += CURVE_POINTS;
        time_axis = ptr;
        ptr += GRAPH_POINTS;
        // What is carved here must match the floats counted above: a new buffer needs a change to
        // per_channel as well.
        for (size_t i = 0; i < n; ++i)
        {
            channel_t *c = &channels[i];
            c->in_buf    = ptr;
            ptr += BLOCK_SAMPLES;
            c->out_buf = ptr;
            c->out_own = ptr;
            ptr += BLOCK_SAMPLES;
            c->sc_buf = ptr;
            ptr += BLOCK_SAMPLES;
            c->env_buf = ptr;
            ptr += BLOCK_SAMPLES;
            c->gain_buf = ptr;
            ptr += BLOCK_SAMPLES;
            if (has_sidechain)
            {
                c->ext_buf = ptr;
                ptr += BLOCK_SAMPLES;
            }
        }
        if (mode == PROC_STEREO)
        {
            // The linked channels share one level, envelope and gain.
            channels[1].sc_buf   = channels[0].sc_buf;
            // Only the pointers are redirected, so whatever is written through one channel is seen
            // by the other.
            channels[1].env_buf  = channels[0].env_buf;
            channels[1].gain_buf = channels[0].gain_buf;
        }

        // Each channel's sidechain is told the number of channels, not its own index.
        for (size_t i = 0; i < n; ++i)
            if (!channels[i].sidechain.init(n, SC_MAX_REACTIVITY))
                return;

        // Must come before update_sample_rate() below, which returns at once while bound is false.
        bind_ports();

        // The step is 96 / 255 dB, so index 0 is -72 dB and index 255 is +24 dB, the same span as
        // the axes of the inline display.
        for (size_t i = 0; i < CURVE_POINTS; ++i)
            curve_levels[i] = db_to_gain(float(i) * 0.3764706f - 72.0f);
        // Runs downwards from 5 in steps of 5 / 399, so it gets to about 0 at index 399.
        for (size_t i = 0; i < GRAPH_POINTS; ++i)
            time_axis[i] = 5.0f - float(i) * 0.012531328f;

        // A rate that arrived before init() had nothing to configure yet.
        if (sample_rate > 0)
            update_sample_rate(sample_rate);
    }

    // The calls below follow the order of the ports in the metadata list. A port added to, removed
    // from or moved in that list needs the same change at the same place here, or the binding
    // fails and the plug-in passes audio through.
    void dyna_processor_base::bind_ports()
    {
        const size_t  n      = channel_count();
        const bool    stereo = (mode == PROC_STEREO);
        port_binder_t pw(ports, meta->lv2_uid);

        // Audio ports are grouped by kind and not by channel: the inputs come first, then the
        // outputs, then the sidechain inputs.
        for (size_t i = 0; i < n; ++i)
            channels[i].p_in = pw.take("in", channel_postfixes(mode, i).audio);
        for (size_t i = 0; i < n; ++i)
            channels[i].p_out = pw.take("out", channel_postfixes(mode, i).audio);
        if (has_sidechain)
            for (size_t i = 0; i < n; ++i)
                channels[i].p_sc_in = pw.take("sc", channel_postfixes(mode, i).audio);

        p_bypass   = pw.take("bypass", "");
        p_in_gain  = pw.take("g_in", "");
        p_out_gain = pw.take("g_out", "");
        p_pause    = pw.take("pause", "");
        p_clear    = pw.take("clear", "");

        // Just these two modes have separate settings per channel, and so a port to select between
        // them.
        if ((mode == PROC_LEFT_RIGHT) || (mode == PROC_MID_SIDE))
            pw.skip("psel", "");
        if (mode == PROC_MID_SIDE)
            p_ms_listen = pw.take("msl", "");

        // The sidechain controls of all channels come before the first dynamics control, so this
        // loop cannot be merged with the next one.
        for (size_t i = 0; i < n; ++i)
        {
            channel_t *c = &channels[i];
            if ((stereo) && (i > 0))
                continue; // shares the first channel's, below
            const char *s  = channel_postfixes(mode, i).settings;
            c->p_sc_type   = pw.take("sct", s);
            c->p_sc_mode   = pw.take("scm", s);
            c->p_sc_listen = pw.take("scl", s);
            // A mono port list has no source port, so taking one would put the binding out of
            // step.
            if (mode != PROC_MONO)
                c->p_sc_source = pw.take("scs", s);
            c->p_sc_reactivity = pw.take("scr", s);
            c->p_sc_preamp     = pw.take("scp", s);
        }

        for (size_t i = 0; i < n; ++i)
        {
            channel_t *c = &channels[i];
            // Channel 0 was handled first, so its settings pointers, the sidechain ones from the
            // loop above included, are complete when they are copied. The assignment goes through
            // the base type and so leaves the second channel's buffers, graphs and meters alone.
            if ((stereo) && (i > 0))
            {
                // The second channel shares the settings, not the graphs.
                *static_cast<channel_settings_t *>(c) = channels[0];
                continue;
            }

            const char *s        = channel_postfixes(mode, i).settings;
            // Index 0 holds the base time, and dot j fills index j + 1 below, so the time arrays
            // need DOTS + 1 entries while the other dot arrays need DOTS.
            c->p_attack_time[0]  = pw.take("atd", s);
            c->p_release_time[0] = pw.take("rtd", s);
            for (size_t j = 0; j < DOTS; ++j)
            {
                c->p_dot_on[j]           = pw.take("pe", j, s);
                c->p_dot_in[j]           = pw.take("tl", j, s);
                c->p_dot_out[j]          = pw.take("gl", j, s);
                c->p_dot_knee[j]         = pw.take("kn", j, s);
                c->p_attack_on[j]        = pw.take("ae", j, s);
                c->p_attack_level[j]     = pw.take("al", j, s);
                c->p_attack_time[j + 1]  = pw.take("at", j, s);
                c->p_release_on[j]       = pw.take("re", j, s);
                c->p_release_level[j]    = pw.take("rl", j, s);
                c->p_release_time[j + 1] = pw.take("rt", j, s);
            }
            c->p_low_ratio  = pw.take("llr", s);
            c->p_high_ratio = pw.take("hlr", s);
            c->p_makeup     = pw.take("omk", s);
            c->p_dry        = pw.take("cdr", s);
            c->p_wet        = pw.take("cwt", s);
            for (const char *visibility : { "cmv", "slv", "elv", "grv" })
                pw.skip(visibility, s);
            c->p_model              = pw.take("cmg", s);
            c->p_curve              = pw.take("ccg", s);
            // In stereo these graphs and meters exist once, on channel 0, because the channels
            // share level, envelope and gain. The second channel's pointers for them stay null.
            c->p_graph[GRAPH_SC]    = pw.take("scg", s);
            c->p_graph[GRAPH_ENV]   = pw.take("evg", s);
            c->p_graph[GRAPH_GAIN]  = pw.take("grg", s);
            c->p_meter[LEVEL_SC]    = pw.take("slm", s);
            c->p_meter[LEVEL_CURVE] = pw.take("clm", s);
            c->p_meter[LEVEL_ENV]   = pw.take("elm", s);
            c->p_meter[LEVEL_GAIN]  = pw.take("rlm", s);
        }

        // Runs for both stereo channels, unlike the loops above, since the input and output meters
        // carry a postfix per channel.
        for (size_t i = 0; i < n; ++i)
        {
            channel_t  *c = &channels[i];
            const char *s = channel_postfixes(mode, i).meters;
            pw.skip("ilv", s);
            pw.skip("olv", s);
            c->p_graph[GRAPH_IN]  = pw.take("isg", s);
            c->p_graph[GRAPH_OUT] = pw.take("osg", s);
            c->p_meter[LEVEL_IN]  = pw.take("ilm", s);
            c->p_meter[LEVEL_OUT] = pw.take("olm", s);
        }

        // Collects the graphs that have a port, without gaps. The second stereo channel adds its
        // input and output graphs alone, so the count can be lower than channels times
        // GRAPH_TOTAL.
        history_count = 0;
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < GRAPH_TOTAL; ++j)
                if (channels[i].p_graph[j] != nullptr)
                    histories[history_count++] = { &channels[i].graphs[j], channels[i].p_graph[j] };
        // The list has just been rebuilt, so anything learned about the meshes of the old one no
        // longer holds.
        history_meshes_known = false;

        // An adapter that handed over other ports than the list has would
        // leave settings unbound: such a plug-in only passes audio through.
        bound = pw.complete(meta->ports);
    }

    void dyna_processor_base::update_sample_rate(long sr)
    {
        // Cleared first, so that an early return or a failure below leaves the plug-in marked as
        // not ready.
        rate_ready = false;
        if ((!bound) || (sr <= 0))
            return;

        // The number of samples that one point of a history graph covers at this rate.
        graph_period = size_t(seconds_to_samples(float(sr), GRAPH_PERIOD));

        bool         ok = true;
        const size_t n  = channel_count();
        for (size_t i = 0; i < n; ++i)
        {
            channel_t *c = &channels[i];
            c->bypass.init(int(sr), BYPASS_FADE);
            c->processor.set_sample_rate(size_t(sr));
            // The call stands before "&& ok" so that it is made for each channel, even after an
            // earlier one has failed.
            ok = c->sidechain.set_sample_rate(size_t(sr)) && ok;
            for (size_t j = 0; j < GRAPH_TOTAL; ++j)
                c->graphs[j].init(GRAPH_POINTS, graph_period);
            // A gain of 1 means no change, so the empty history shows a flat line. Keeping the
            // minimum of a period lets a short dip in gain stay visible.
            c->graphs[GRAPH_GAIN].fill(1.0f);
            c->graphs[GRAPH_GAIN].set_method(METER_KEEP_MINIMUM);
        }

        // A sidechain without its history cannot process. The fades were
        // reset to wet and the reaction times belong to the old rate: the
        // ports are applied again before the next block.
        rate_ready       = ok;
        settings_pending = true;
    }

    // Asks for the curve and the model to be sent again. fetch_or adds the two requests to the
    // flags and keeps those already set.
    void dyna_processor_base::ui_activated()
    {
        if (channels == nullptr)
            return;
        const size_t n = channel_count();
        for (size_t i = 0; i < n; ++i)
            channels[i].sync.fetch_or(SYNC_CURVE | SYNC_MODEL);
    }

    // Pointers are cleared as their memory is released, so a second call finds nothing left to
    // free here. The base class goes last.
    void dyna_processor_base::destroy()
    {
        if (channels != nullptr)
        {
            const size_t n = channel_count();
            // The sidechains are shut down by hand while the array that holds them still exists.
            for (size_t i = 0; i < n; ++i)
                channels[i].sidechain.destroy();
            delete[] channels;
            channels = nullptr;
        }
        if (storage != nullptr)
        {
            free(storage);
            storage      = nullptr;
            // Both tables lie inside storage and would dangle after the free. The channels' buffer
            // pointers into it went with the channels above.
            curve_levels = nullptr;
            time_axis    = nullptr;
        }
        // Allocated by inline_display() and not part of storage, so it has a release of its own.
        if (display_buffer != nullptr)
        {
            display_buffer->detroy();
            display_buffer = nullptr;
        }
        bound      = false;
        rate_ready = false;

        plugin_t::destroy();
    }
}
