#ifndef URX_TESTS_CONTAINER_LADSPA_DYNA_PROCESSOR_MODEL_H_
#define URX_TESTS_CONTAINER_LADSPA_DYNA_PROCESSOR_MODEL_H_

// The dynamic processor as its controls describe it, in double precision
// and sample by sample, written from the definitions of the sidechain, the
// envelope, the curve and the mix: one hard-knee dot, RMS or peak sidechain,
// one attack and one release zone. One channel, or a left/right pair whose
// sidechains hear the middle of the pair.

#include <math.h>
#include <stddef.h>
#include <vector>

namespace urx
{
    namespace test
    {
        struct dyna_model_channel_t
        {
            bool    feed_back   = false;
            double  preamp      = 1.0;      // scp
            double  reactivity  = 10.0;     // scr, ms
            bool    rms         = true;     // scm 1 (else peak)
            double  attack      = 20.0;     // atd, ms
            double  release     = 100.0;    // rtd, ms
            bool    attack_zone = false;    // ae0, al0, at0
            double  attack_level = 0.25119;
            double  attack_time = 20.0;
            bool    release_zone = false;   // re0, rl0, rt0
            double  release_level = 0.25119;
            double  release_time = 100.0;
            double  threshold   = 0.1;      // tl0
            double  gain        = 0.1;      // gl0
            double  low_ratio   = 1.0;      // llr
            double  high_ratio  = 4.0;      // hlr
            double  makeup      = 1.0;      // omk
            double  dry         = 0.0;      // cdr
            double  wet         = 1.0;      // cwt
        };

        class DynaModel
        {
            private:
                struct state_t
                {
                    std::vector<double> history;    // preamplified magnitudes
                    double              env         = 0.0;
                    double              processed   = 0.0;  // last input times gain
                };

                double      sample_rate;

                // 1 - 1/sqrt(2) of a step is left after the time.
                double tau(double ms) const
                {
                    return 1.0 - exp(log(0.29289323) / (ms * sample_rate / 1000.0));
                }

                double level(const dyna_model_channel_t &c, const std::vector<double> &h) const
                {
                    if (!c.rms)
                        return h.back();
                    const size_t w = size_t(float(c.reactivity) * float(sample_rate) / 1000.0f);
                    double sum = 0.0;
                    for (size_t i = (h.size() > w) ? h.size() - w : 0; i < h.size(); ++i)
                        sum += h[i] * h[i];
                    return sqrt(sum / double(w));
                }

                static double curve_gain(const dyna_model_channel_t &c, double e)
                {
                    // The feed-back topology compresses only below the dot.
                    const double hr = ((c.feed_back) && (c.high_ratio >= 1.0)) ? 1.0 : c.high_ratio;
                    const double x  = fmin(fmax(e, 1e-10), 1e10);
                    const double r  = x / c.threshold;
                    const double out = c.gain * ((x <= c.threshold) ? pow(r, c.low_ratio) : pow(r, 1.0 / hr));
                    return fmin(out / x, 251.18861);
                }

            public:
                explicit DynaModel(double sample_rate): sample_rate(sample_rate) {}

                // in and the result: one array per channel.
                std::vector<std::vector<double>> run(const std::vector<dyna_model_channel_t> &ch,
                                                     const std::vector<std::vector<float>> &in) const
                {
                    const size_t n = ch.size(), frames = in[0].size();
                    std::vector<state_t> st(n);
                    std::vector<std::vector<double>> out(n, std::vector<double>(frames));
                    for (size_t k = 0; k < frames; ++k)
                    {
                        std::vector<double> processed(n);
                        for (size_t c = 0; c < n; ++c)
                        {
                            const dyna_model_channel_t &p = ch[c];
                            // Feed-forward hears the inputs, feed-back the
                            // processed signals of the sample before.
                            double a = (p.feed_back) ? st[0].processed : in[0][k];
                            double b = (n > 1) ? ((p.feed_back) ? st[1].processed : in[1][k]) : a;
                            st[c].history.push_back(fabs((a + b) * 0.5) * p.preamp);

                            const double s  = level(p, st[c].history);
                            double &e       = st[c].env;
                            const double ta = ((p.attack_zone) && (e >= p.attack_level)) ? tau(p.attack_time) : tau(p.attack);
                            const double tr = ((p.release_zone) && (e >= p.release_level)) ? tau(p.release_time) : tau(p.release);
                            e              += (s - e) * ((s > e) ? ta : tr);

                            processed[c]    = in[c][k] * curve_gain(p, e);
                            out[c][k]       = processed[c] * p.wet * p.makeup + in[c][k] * p.dry;
                        }
                        for (size_t c = 0; c < n; ++c)
                            st[c].processed = processed[c];
                    }
                    return out;
                }
        };
    }
}

#endif // URX_TESTS_CONTAINER_LADSPA_DYNA_PROCESSOR_MODEL_H_
