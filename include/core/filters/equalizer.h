#ifndef URX_CORE_FILTERS_EQUALIZER_H_
#define URX_CORE_FILTERS_EQUALIZER_H_

#include <stddef.h>

#include <core/filters/filter.h>
#include <core/filters/filter_bank.h>

namespace urx
{
    enum equalizer_mode_t
    {
        EQ_MODE_COPY         = 0, // pass-through
        EQ_MODE_IIR          = 1, // all filters' biquad sections in series
        EQ_MODE_FIR_IMPULSE  = 2, // linear phase, kernel from the IIR magnitude
        EQ_MODE_FIR_SPECTRUM = 3  // linear phase, kernel from the filters' charts
    };

    // A set of filters on one channel, run either as one IIR cascade or as a
    // linear-phase FIR filter applied by FFT overlap-add. Settings and process
    // come from one thread; nothing allocates after init.
    class Equalizer
    {
        private:
            FilterBank       bank;
            Filter          *filters;
            size_t           filter_count;
            size_t           sample_rate;
            size_t           fir_size;
            size_t           fir_rank;
            size_t           latency;
            size_t           buffer_fill;
            equalizer_mode_t mode;
            float           *fft_re;
            float           *fft_im;
            float           *conv_re;
            float           *conv_im;
            float           *buffer;
            float           *temp;
            float           *data;
            size_t           flags;

        public:
            Equalizer();
            Equalizer(const Equalizer &)            = delete;
            Equalizer &operator=(const Equalizer &) = delete;
            ~Equalizer();

            // filters filters; FIR kernel of 2^rank points. False on failure,
            // leaving the equalizer empty.
            bool init(size_t filters, size_t rank);
            void destroy();

            void             set_sample_rate(size_t sr);
            bool             set_params(size_t index, const filter_params_t *p);
            bool             get_params(size_t index, filter_params_t *p) const;
            void             set_mode(equalizer_mode_t mode);
            equalizer_mode_t get_mode() const { return mode; }

            // Delay of the output in samples, as the last reconfiguration set
            // it up: zero for the copy and IIR modes.
            size_t get_latency() const { return latency; }

            bool freq_chart(size_t index, float *re, float *im, const float *freqs, size_t count);

            // Audio thread. out may equal in.
            void process(float *out, const float *in, size_t samples);

        private:
            void reconfigure();
            void build_fir_kernel();
            void fir_process(float *out, const float *in, size_t samples);
    };
}

#endif // URX_CORE_FILTERS_EQUALIZER_H_
