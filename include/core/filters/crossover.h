#ifndef URX_CORE_FILTERS_CROSSOVER_H_
#define URX_CORE_FILTERS_CROSSOVER_H_

#include <stddef.h>

#include <core/filters/cross_handler.h>
#include <core/filters/filter.h>

namespace urx
{
    // Splits one signal into bands with a chain of Linkwitz-Riley low-pass
    // and high-pass pairs, lets a handler change each band, and mixes the
    // bands back with a gain each. Settings, reconfigure and process come from
    // one thread; nothing allocates after init.
    class Crossover
    {
        private:
            struct band_t;

            struct splitpoint_t
            {
                    Filter  lpf;
                    Filter  hpf;
                    band_t *left;    // band below the split
                    band_t *right;   // band above the split
                    float   freq;    // split frequency, Hz
                    bool    changed; // filters must be updated by reconfigure
            };

            struct band_t
            {
                    splitpoint_t *start;  // split below, null for band 0
                    splitpoint_t *end;    // split above, null for the last band
                    float        *buffer; // buf_size samples of the current chunk
                    float         gain;
            };

            size_t         bands_count;
            size_t         buf_size;
            size_t         slope;
            size_t         sample_rate;
            band_t        *bands;
            splitpoint_t  *splits;
            float         *data;
            ICrossHandler *handler;

        public:
            Crossover();
            Crossover(const Crossover &)            = delete;
            Crossover &operator=(const Crossover &) = delete;
            ~Crossover();

            // At least one band and a non-empty chunk buffer; false on
            // failure, leaving no storage behind.
            bool init(size_t bands, size_t buffer_size);
            void destroy();

            void set_slope(size_t slope);
            void set_sample_rate(size_t sr);
            bool set_frequency(size_t split, float freq);
            bool set_gain(size_t band, float gain);
            void set_handler(ICrossHandler *handler) { this->handler = handler; }

            // Applies the changed split settings to the filters.
            void reconfigure();

            // Audio thread. out may be null when a handler consumes the bands.
            void process(float *out, const float *in, size_t count);

            // Combined response at count frequencies in Hz; overwrites the
            // band buffers.
            bool freq_chart(float *re, float *im, const float *freqs, size_t count);
    };
}

#endif // URX_CORE_FILTERS_CROSSOVER_H_
