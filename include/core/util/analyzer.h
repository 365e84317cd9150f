#ifndef URX_CORE_UTIL_ANALYZER_H_
#define URX_CORE_UTIL_ANALYZER_H_

#include <stddef.h>
#include <stdint.h>

#include <core/util/envelope.h>
#include <core/util/windows.h>

namespace urx
{
    // Smoothed magnitude spectra of the most recent 2^rank samples of several
    // channels, read out at chosen bins with a noise-colour correction. No
    // thread of its own and no locks: the owner runs process and the readers
    // on one thread, or accepts values read during an update.
    class Analyzer
    {
        private:
            struct channel_t
            {
                    float *buffer;  // last N input samples, oldest first
                    float *amp;     // smoothed magnitudes, bins 0..N/2
                    size_t counter; // samples since the last spectrum, minus the phase offset
                    bool   freeze;  // keep the spectrum as it is
                    bool   active;  // compute this channel
            };

            size_t               channels_count;
            size_t               max_rank;
            size_t               rank;
            size_t               sample_rate;
            size_t               step;
            float                reactivity;
            float                tau;
            float                rate;
            float                shift;
            size_t               flags;
            envelope::envelope_t envelope;
            windows::window_t    window;
            bool                 active;
            channel_t           *channels;
            float               *data;

            float *sig_re;
            float *sig_im;
            float *fft_re;
            float *fft_im;
            float *v_window;
            float *v_envelope;

        public:
            Analyzer();
            Analyzer(const Analyzer &)            = delete;
            Analyzer &operator=(const Analyzer &) = delete;
            ~Analyzer();

            // channels channels of 2^rank points; rank must be at least 2.
            // False on failure, with no storage kept.
            bool init(size_t channels, size_t rank);
            void destroy();

            void set_sample_rate(size_t sr);
            void set_rate(float rate);             // spectra per second
            void set_reactivity(float reactivity); // smoothing time, seconds
            void set_shift(float shift);           // gain applied through the envelope
            void set_envelope(envelope::envelope_t envelope);
            void set_window(windows::window_t window);
            bool set_rank(size_t rank); // 2..rank given to init
            void set_activity(bool active);
            bool freeze_channel(size_t channel, bool freeze);
            bool enable_channel(size_t channel, bool enable);

            // Audio thread: feeds samples of one channel.
            void process(size_t channel, const float *in, size_t samples);

            // out[i] = corrected magnitude at bin idx[i]; false for an
            // invalid channel.
            bool get_spectrum(size_t channel, float *out, const uint32_t *idx, size_t count);

            // count frequencies from start to stop, spaced logarithmically,
            // and their bins.
            void get_frequencies(float *frq, uint32_t *idx, float start, float stop, size_t count);

        private:
            void reconfigure();
            void compute_spectrum(channel_t *c);
    };
}

#endif // URX_CORE_UTIL_ANALYZER_H_
