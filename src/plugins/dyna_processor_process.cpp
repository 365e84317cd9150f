#include <plugins/dyna_processor.h>

#include <core/mesh.h>
#include <dsp/dsp.h>

#include <float.h>
#include <math.h>

namespace urx
{
    namespace
    {
        bool is_audio_port(IPort *p, bool output)
        {
            const port_t *m = (p != nullptr) ? p->metadata() : nullptr;
            return (m != nullptr) && (m->role == ROLE_AUDIO) &&
                (((m->flags & FLAG_OUTPUT) != 0) == output);
        }

        // A history of largest magnitudes (every one but the gain's) and
        // the level meter of the same samples, with the largest magnitude
        // that the pass writing buf returned; NaN (a NaN among the
        // samples) has the samples scanned, where the scan's own handling
        // of NaN decides.
        inline void feed_level(MeterGraph *g, IPort *p, const float *buf, size_t count, float peak)
        {
            const float level = (isnan(peak)) ? g->process(buf, count) : g->process_max(buf, count, peak);
            if (p != nullptr)
                p->setValue(level);
        }
    }

    void dyna_processor_base::pass_through(size_t samples)
    {
        // The port list starts with the inputs, then the outputs.
        const size_t n = channel_count();
        for (size_t i = 0; i < n; ++i)
        {
            IPort *in  = ports[i];
            IPort *out = ports[n + i];
            if ((!is_audio_port(in, false)) || (!is_audio_port(out, true)))
                continue;
            const float *src = in->getBuffer<float>();
            float       *dst = out->getBuffer<float>();
            if ((src != nullptr) && (dst != nullptr))
                dsp::copy(dst, src, samples);
        }
    }

    void dyna_processor_base::process(size_t samples)
    {
        if (!ready())
        {
            pass_through(samples);
            return;
        }
        if (settings_pending)
            update_settings();

        // Each mode's blocks have their channel count and stages fixed
        // where they are compiled, so that a block tests no mode.
        switch (mode)
        {
            case PROC_MONO:
                process_mode<PROC_MONO>(samples);
                break;
            case PROC_STEREO:
                process_mode<PROC_STEREO>(samples);
                break;
            case PROC_LEFT_RIGHT:
                process_mode<PROC_LEFT_RIGHT>(samples);
                break;
            default:
                process_mode<PROC_MID_SIDE>(samples);
                break;
        }
    }

    // The loops over a mode's channels are unrolled, so that the
    // channels' pointers stay in registers and no loop is counted.
    template <size_t MODE>
    void dyna_processor_base::process_mode(size_t samples)
    {
        constexpr size_t n = channels_of(MODE);
        float           *in[2], *out[2];
        const float     *sc[2];
#pragma GCC unroll 2
        for (size_t i = 0; i < n; ++i)
        {
            // A host that left a port without a buffer gets nothing processed.
            channel_t *c = &channels[i];
            if ((in[i] = c->p_in->getBuffer<float>()) == nullptr)
                return;
            if ((out[i] = c->p_out->getBuffer<float>()) == nullptr)
                return;
            sc[i] = in[i];
            if ((c->p_sc_in != nullptr) && ((sc[i] = c->p_sc_in->getBuffer<float>()) == nullptr))
                return;
        }

        // A bypass that stays wet would copy the processed signal as it
        // is: the stages then write it into the host's buffers at once.
        // Outputs on one buffer keep their own ones, so that each
        // channel's meters read its own signal.
        bool direct = (n < 2) || (out[0] != out[1]);
#pragma GCC unroll 2
        for (size_t i = 0; i < n; ++i)
            direct = direct && channels[i].bypass.wet();

        // A host's call is one block most of the time: the pointers move on
        // only when another follows.
        while (samples > 0)
        {
            const size_t count = (samples < BLOCK_SAMPLES) ? samples : BLOCK_SAMPLES;
#pragma GCC unroll 2
            for (size_t i = 0; i < n; ++i)
                channels[i].out_buf = (direct) ? out[i] : channels[i].out_own;

            // Every history fed here takes the same blocks from init on,
            // so that the first one tells for all which kind of pass
            // serves them best. Their own tests decide what they take: a
            // pass that finds no extremes for a history that needs them
            // would cost a scan, never a wrong point.
            const bool scans = channels[0].graphs[GRAPH_IN].ends_period(count);
            input_stage<MODE>(in, count, scans);
            sidechain_stage<MODE>(sc, count, scans);
            feed_levels<MODE>(count, scans);
            output_stage<MODE>(count);

            if (!direct)
#pragma GCC unroll 2
                for (size_t i = 0; i < n; ++i)
                    channels[i].bypass.process(out[i], in[i], channels[i].out_buf, count);
            samples -= count;
            if (samples == 0)
                break;
#pragma GCC unroll 2
            for (size_t i = 0; i < n; ++i)
            {
                in[i] += count;
                out[i] += count;
                sc[i] += count;
            }
        }

        send_histories();
        // The stereo variant's second channel has no curves of its own.
        for (size_t i = 0, curves = display_channels(); i < curves; ++i)
            send_curves(&channels[i]);
        // Only a host that draws the inline display reads its state.
        if (display_drawn)
        {
            publish_display();
            wrapper->query_display_draw();
        }
    }

    // The stages and their helpers run once per block: inline where they
    // are called, so that a call pays no set-up of its own.
    template <size_t MODE>
    inline __attribute__((always_inline)) void dyna_processor_base::input_stage(float * const *in, size_t count, bool scans)
    {
        constexpr size_t n = channels_of(MODE);
        float            peak[2];
        if constexpr (MODE == PROC_MID_SIDE)
        {
            channel_t *m = &channels[0], *s = &channels[1];
            dsp::lr_to_ms(m->in_buf, s->in_buf, in[0], in[1], count);
            peak[0] = gain_input(m, m->in_buf, count);
            peak[1] = gain_input(s, s->in_buf, count);
        }
        else if ((n == 2) && (!scans))
        {
            // Both channels in one pass; a largest magnitude that is not
            // finite has its channel cleaned as gain_input does.
            dsp::scale_pair_abs_max(channels[0].in_buf, channels[1].in_buf, in[0], in[1], input_gain, count, &peak[0],
                                    &peak[1]);
#pragma GCC unroll 2
            for (size_t i = 0; i < n; ++i)
                if (!(peak[i] <= FLT_MAX))
                {
                    dsp::saturate(channels[i].in_buf, count);
                    peak[i] = NAN;
                }
        }
        else
        {
#pragma GCC unroll 2
            for (size_t i = 0; i < n; ++i)
                peak[i] = gain_input(&channels[i], in[i], count);
        }

#pragma GCC unroll 2
        for (size_t i = 0; i < n; ++i)
        {
            channel_t *c = &channels[i];
            feed_level(&c->graphs[GRAPH_IN], c->p_meter[LEVEL_IN], c->in_buf, count, peak[i]);
        }
    }

    float dyna_processor_base::gain_input(channel_t *c, const float *src, size_t count)
    {
        // NaN and infinities from the host would stick in the envelope and
        // the running sums for good: they never enter the units, and the
        // meter reads the replaced samples.
        if (!c->graphs[GRAPH_IN].ends_period(count))
        {
            // The largest magnitude is finite unless one of them is there.
            const float peak = dsp::scale_abs_max(c->in_buf, src, input_gain, count);
            if (peak <= FLT_MAX)
                return peak;
        }
        else
        {
            // The history scans the block period by period anyway. The sum
            // of a block is finite unless one of them is there (or it
            // overflows), and replacing leaves finite samples as they are.
            dsp::scale(c->in_buf, src, input_gain, count);
            if (isfinite(dsp::h_sum(c->in_buf, count)))
                return NAN;
        }
        dsp::saturate(c->in_buf, count);
        return NAN;
    }

    float dyna_processor_base::apply_gain(channel_t *c, const float *src, const float *gain, size_t count)
    {
        if (c->graphs[GRAPH_OUT].ends_period(count))
        {
            dsp::multiply(c->out_buf, src, gain, count);
            return NAN;
        }
        return dsp::multiply_abs_max(c->out_buf, src, gain, count);
    }

    template <size_t MODE>
    inline __attribute__((always_inline)) void dyna_processor_base::sidechain_stage(const float * const *sc, size_t count,
                                                                                    bool scans)
    {
        constexpr size_t n = channels_of(MODE);
        channel_t       *a = &channels[0];
        channel_t       *b = (n > 1) ? &channels[1] : nullptr;
        // The per-sample forms leave the outputs' extremes to the meters.
#pragma GCC unroll 2
        for (size_t i = 0; i < n; ++i)
        {
            channels[i].sc_peak  = NAN;
            channels[i].out_peak = NAN;
            channels[i].gain_max = NAN;
            channels[i].env_peak = NAN;
        }

        const float *internal[2] = { a->in_buf, (b != nullptr) ? b->in_buf : nullptr };
        const float *external[2] = { a->ext_buf, (b != nullptr) ? b->ext_buf : nullptr };
        if (uses_external)
#pragma GCC unroll 2
            for (size_t i = 0; i < n; ++i)
                dsp::copy_saturated(channels[i].ext_buf, sc[i], count);

        if constexpr (MODE == PROC_STEREO)
        {
            // Both channels read the same controls and the same pair, so
            // their levels, envelopes and gains are the same: the first
            // channel's serve the second (which shares its buffers).
            if (feedback_mask == 0)
            {
                follow_sidechain(a, (a->sc_type == SC_EXTERNAL) ? external : internal, count, scans);
                apply_stereo_gain(count, scans);
                a->feedback = a->out_buf[count - 1];
                b->feedback = b->out_buf[count - 1];
            }
            else
            {
                for (size_t k = 0; k < count; ++k)
                {
                    a->sc_buf[k]  = process_feedback(a, k, n);
                    b->out_buf[k] = b->in_buf[k] * a->gain_buf[k];
                    a->feedback   = a->out_buf[k];
                    b->feedback   = b->out_buf[k];
                }
            }
        }
        else if (feedback_mask == 0)
        {
#pragma GCC unroll 2
            for (size_t i = 0; i < n; ++i)
            {
                channel_t *c = &channels[i];
                process_non_feedback(c, (c->sc_type == SC_EXTERNAL) ? external : internal, count);
                c->feedback = c->out_buf[count - 1];
            }
        }
        else if (n == 1)
        {
            for (size_t k = 0; k < count; ++k)
            {
                a->sc_buf[k] = process_feedback(a, k, 1);
                a->feedback  = a->out_buf[k];
            }
        }
        else if (feedback_mask == 3)
        {
            // Both channels see the outputs of the previous sample.
            for (size_t k = 0; k < count; ++k)
            {
                a->sc_buf[k] = process_feedback(a, k, n);
                b->sc_buf[k] = process_feedback(b, k, n);
                a->feedback  = a->out_buf[k];
                b->feedback  = b->out_buf[k];
            }
        }
        else
        {
            channel_t *fb = (feedback_mask & 1) ? a : b;
            channel_t *ff = (feedback_mask & 1) ? b : a;
            process_non_feedback(ff, (ff->sc_type == SC_EXTERNAL) ? external : internal, count);
            for (size_t k = 0; k < count; ++k)
            {
                fb->sc_buf[k] = process_feedback(fb, k, n);
                a->feedback   = a->out_buf[k];
                b->feedback   = b->out_buf[k];
            }
        }
    }

    inline __attribute__((always_inline)) void dyna_processor_base::apply_stereo_gain(size_t count, bool scans)
    {
        channel_t *a = &channels[0], *b = &channels[1];
        // Histories that scan their block have no use for the extremes.
        if (scans)
        {
            a->out_peak = apply_gain(a, a->in_buf, a->gain_buf, count);
            b->out_peak = apply_gain(b, b->in_buf, a->gain_buf, count);
            return;
        }
        // The same pass finds what the gain and envelope meters read.
        pair_extrema_t levels;
        dsp::multiply_pair_extrema(a->out_buf, b->out_buf, a->in_buf, b->in_buf, a->gain_buf, a->env_buf, count, &levels);
        a->out_peak = levels.peak1;
        b->out_peak = levels.peak2;
        a->gain_min = levels.k_min;
        a->gain_max = levels.k_max;
        a->env_peak = levels.env_max;
    }

    inline __attribute__((always_inline)) void dyna_processor_base::follow_sidechain(channel_t *c, const float **sc, size_t count,
                                                                                     bool scans)
    {
        // The level's history scans a block that ends a period anyway.
        if (scans)
            c->sidechain.process(c->sc_buf, sc, count);
        else
            c->sc_peak = c->sidechain.process_peak(c->sc_buf, sc, count);
        c->processor.process(c->gain_buf, c->env_buf, c->sc_buf, count);
    }

    void dyna_processor_base::process_non_feedback(channel_t *c, const float **sc, size_t count)
    {
        follow_sidechain(c, sc, count, c->graphs[GRAPH_SC].ends_period(count));
        c->out_peak = apply_gain(c, c->in_buf, c->gain_buf, count);
    }

    float dyna_processor_base::process_feedback(channel_t *c, size_t i, size_t n_channels)
    {
        float pair[2];
        if (n_channels > 1)
        {
            pair[0] = channels[0].feedback;
            pair[1] = channels[1].feedback;
        }
        else
        {
            pair[0] = c->feedback;
            pair[1] = 0.0f;
        }

        const float s  = c->sidechain.process(pair);
        c->gain_buf[i] = c->processor.process(&c->env_buf[i], s);
        c->out_buf[i]  = c->in_buf[i] * c->gain_buf[i];
        return s;
    }

    template <size_t MODE>
    inline __attribute__((always_inline)) void dyna_processor_base::feed_levels(size_t count, bool scans)
    {
        // The stereo variant shows the first channel only.
        constexpr size_t n = (MODE == PROC_STEREO) ? 1 : channels_of(MODE);
#pragma GCC unroll 2
        for (size_t i = 0; i < n; ++i)
        {
            channel_t *c = &channels[i];
            feed_level(&c->graphs[GRAPH_SC], c->p_meter[LEVEL_SC], c->sc_buf, count, c->sc_peak);
            // The gain history keeps the smallest factors, its meter shows
            // the largest: one pass finds both, period by period when the
            // history scans the block.
            MeterGraph *g = &c->graphs[GRAPH_GAIN];
            float       lowest, highest;
            if (scans)
                highest = feed_gain_periods(c, count);
            else
            {
                if (isnan(c->gain_max))
                    dsp::abs_minmax(c->gain_buf, count, &lowest, &highest);
                else
                {
                    lowest  = c->gain_min;
                    highest = c->gain_max;
                }
                g->process(c->gain_buf, count, lowest);
            }
            if (c->p_meter[LEVEL_GAIN] != nullptr)
                c->p_meter[LEVEL_GAIN]->setValue(highest);
            feed_level(&c->graphs[GRAPH_ENV], c->p_meter[LEVEL_ENV], c->env_buf, count, c->env_peak);
        }
    }

    float dyna_processor_base::feed_gain_periods(channel_t *c, size_t count)
    {
        // The pieces' largest give the block's unless a NaN makes the
        // lanes' order tell: then the block is scanned whole.
        float highest = 0.0f;
        c->graphs[GRAPH_GAIN].process_pieces(count, [c, &highest](size_t offset, size_t k)
                                             {
            float lo, hi;
            dsp::abs_minmax(c->gain_buf + offset, k, &lo, &hi);
            highest = ((offset == 0) || (hi > highest) || isnan(hi)) ? hi : highest;
            return lo; });
        return (isnan(highest)) ? dsp::abs_max(c->gain_buf, count) : highest;
    }

    inline __attribute__((always_inline)) void dyna_processor_base::mix_dry(channel_t *c, size_t count)
    {
        if (c->mixes_dry)
        {
            dsp::mix(c->out_buf, c->out_buf, c->in_buf, c->mix_wet, c->dry_gain, count);
            c->out_peak = NAN;
        }
    }

    template <size_t MODE>
    inline __attribute__((always_inline)) void dyna_processor_base::output_stage(size_t count)
    {
        constexpr size_t n = channels_of(MODE);
        if constexpr (MODE == PROC_MID_SIDE)
        {
#pragma GCC unroll 2
            for (size_t i = 0; i < n; ++i)
                mix_dry(&channels[i], count);
                // The output graphs and meters show mid and side.
#pragma GCC unroll 2
            for (size_t i = 0; i < n; ++i)
            {
                channel_t *c = &channels[i];
                feed_level(&c->graphs[GRAPH_OUT], c->p_meter[LEVEL_OUT], c->out_buf, count, c->out_peak);
            }
            if (!ms_listen)
                dsp::ms_to_lr(channels[0].out_buf, channels[1].out_buf,
                              channels[0].out_buf, channels[1].out_buf, count);
#pragma GCC unroll 2
            for (size_t i = 0; i < n; ++i)
                if (channels[i].sc_listen)
                    dsp::copy(channels[i].out_buf, channels[i].sc_buf, count);
            return;
        }

#pragma GCC unroll 2
        for (size_t i = 0; i < n; ++i)
        {
            channel_t *c = &channels[i];
            if (c->sc_listen)
            {
                dsp::copy(c->out_buf, c->sc_buf, count);
                c->out_peak = NAN;
            }
            else
                mix_dry(c, count);
            feed_level(&c->graphs[GRAPH_OUT], c->p_meter[LEVEL_OUT], c->out_buf, count, c->out_peak);
        }
    }
}
