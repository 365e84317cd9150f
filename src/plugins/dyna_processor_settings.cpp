#include <plugins/dyna_processor.h>

#include <math.h>

#include <metadata/port_list.h>

namespace urx
{
    namespace
    {
        // A control value as the units may take it: a NaN from the host
        // becomes the port's default, anything else is held to the port's
        // declared range.
        float control(IPort *p)
        {
            const float   v = p->getValue();
            const port_t *m = p->metadata();
            if (m == nullptr)
                return (isnan(v)) ? 0.0f : v;
            return limit_value(m, (isnan(v)) ? m->start : v);
        }

        bool enabled(IPort *p)
        {
            return control(p) >= 0.5f;
        }

        // The item index of an enumeration value, held to the item list.
        size_t item_index(IPort *p, size_t items)
        {
            const float v = control(p);
            if (!(v >= 1.0f)) // also catches NaN
                return 0;
            if (v >= float(items - 1))
                return items - 1;
            return size_t(v);
        }
    }

    void dyna_processor_base::update_settings()
    {
        if (!ready())
        {
            settings_pending = true;
            return;
        }
        settings_pending = false;

        const bool bypass     = enabled(p_bypass);
        pause                 = enabled(p_pause);
        clear                 = enabled(p_clear);
        ms_listen             = (p_ms_listen != nullptr) && (enabled(p_ms_listen));
        input_gain            = control(p_in_gain);
        const float  out_gain = control(p_out_gain);
        const size_t sc_types = (has_sidechain) ? 3 : 2;

        const size_t n = channel_count();
        feedback_mask  = 0;
        uses_external  = false;
        for (size_t i = 0; i < n; ++i)
        {
            channel_t *c = &channels[i];

            c->bypass.set_bypass(bypass);
            c->sc_type   = item_index(c->p_sc_type, sc_types);
            c->sc_listen = enabled(c->p_sc_listen);
            feedback_mask |= (c->sc_type == SC_FEED_BACK) ? (size_t(1) << i) : 0;
            uses_external = uses_external || (c->sc_type == SC_EXTERNAL);

            Sidechain *sc = &c->sidechain;
            sc->set_gain(control(c->p_sc_preamp));
            sc->set_mode(item_index(c->p_sc_mode, 4));
            // One channel has no pair to choose from.
            sc->set_source((c->p_sc_source != nullptr) ? item_index(c->p_sc_source, 4) : size_t(SC_FROM_MIDDLE));
            sc->set_reactivity(control(c->p_sc_reactivity));
            sc->set_stereo_mode(((mode == PROC_MID_SIDE) && (c->sc_type != SC_EXTERNAL)) ?
                                    SC_PAIR_MID_SIDE :
                                    SC_PAIR_LEFT_RIGHT);

            DynamicProcessor *dp = &c->processor;
            dp->set_attack_time(0, control(c->p_attack_time[0]));
            dp->set_release_time(0, control(c->p_release_time[0]));
            for (size_t j = 0; j < DOTS; ++j)
            {
                dp->set_attack_level(j, (enabled(c->p_attack_on[j])) ? control(c->p_attack_level[j]) : -1.0f);
                dp->set_attack_time(j + 1, control(c->p_attack_time[j + 1]));
                dp->set_release_level(j, (enabled(c->p_release_on[j])) ? control(c->p_release_level[j]) : -1.0f);
                dp->set_release_time(j + 1, control(c->p_release_time[j + 1]));

                if (enabled(c->p_dot_on[j]))
                    dp->set_dot(j, control(c->p_dot_in[j]), control(c->p_dot_out[j]), control(c->p_dot_knee[j]));
                else
                    dp->set_dot(j, -1.0f, -1.0f, -1.0f);
            }

            // The feed-back topology takes no compression above the last dot.
            float hr = control(c->p_high_ratio);
            if ((c->sc_type == SC_FEED_BACK) && (hr >= 1.0f))
                hr = 1.0f;
            dp->set_in_ratio(control(c->p_low_ratio));
            dp->set_out_ratio(hr);

            const float m = control(c->p_makeup);
            if (m != c->makeup)
            {
                c->makeup = m;
                c->sync.fetch_or(SYNC_CURVE);
            }

            c->dry_gain = control(c->p_dry) * out_gain;
            c->wet_gain = control(c->p_wet) * out_gain;
            // The default of a wet gain of 1 and no dry signal would only
            // turn negative zeros into positive ones: no mix then.
            c->mix_wet   = c->wet_gain * c->makeup;
            c->mixes_dry = (c->mix_wet != 1.0f) || (c->dry_gain != 0.0f);

            if (dp->modified())
            {
                dp->update_settings();
                c->sync.fetch_or(SYNC_CURVE | SYNC_MODEL);
            }
        }
    }
}
