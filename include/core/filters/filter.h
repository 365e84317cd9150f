#ifndef URX_CORE_FILTERS_FILTER_H_
#define URX_CORE_FILTERS_FILTER_H_

#include <stddef.h>
#include <stdint.h>

#include <core/filters/filter_bank.h>
#include <core/filters/filter_const.h>

namespace urx
{
    // Parameters of one filter, copied by value.
    struct filter_params_t
    {
            size_t type;    // filter type code (filter_const.h)
            float  freq;    // filter frequency, Hz
            float  freq2;   // second frequency of shelf pairs and band-passes, Hz
            float  gain;    // linear amplitude factor
            size_t slope;   // order or section iterations, 1..32
            float  quality; // >= 0; 0 gives the plainest response of the type
    };

    // One analog section (t0 + t1*s + t2*s^2) / (b0 + b1*s + b2*s^2), with s
    // normalised so that the filter frequency lies at s = j.
    struct prototype_section_t
    {
            double t[3]; // numerator t0, t1, t2
            double b[3]; // denominator b0, b1, b2
    };

    // One filter of a selectable type: analog prototype sections turned into
    // biquad sections of its own bank or of a bank shared with other filters.
    // Every call comes from the thread that processes audio.
    class Filter
    {
        private:
            enum filter_mode_t : uint32_t
            {
                MODE_NONE     = 0, // pass-through, no sections
                MODE_BILINEAR = 1,
                MODE_MATCHED  = 2
            };

            filter_params_t      params;
            FilterBank           bank;
            size_t               sample_rate;
            uint32_t             mode;
            size_t               cascade_count;
            prototype_section_t *cascades;
            FilterBank          *active_bank;
            uint8_t             *cascade_data;
            size_t               flags;

        public:
            Filter();
            Filter(const Filter &)            = delete;
            Filter &operator=(const Filter &) = delete;
            ~Filter();

            // Binds to a shared bank, or sets up the own bank when bank is
            // null; false when an allocation fails.
            bool init(FilterBank *bank);
            void destroy();

            // Stores and clamps the parameters; the sections change at the
            // next rebuild.
            void update(size_t sample_rate, const filter_params_t *params);
            void get_params(filter_params_t *params) const;

            // Builds the sections now and hands them to the bound bank.
            void rebuild();

            // Audio thread. out may equal in.
            void process(float *out, const float *in, size_t samples);

            // Complex response at count frequencies in Hz, from the analog
            // prototype.
            void freq_chart(float *re, float *im, const float *freqs, size_t count);

            // Impulse response of the own bank; false for a shared bank.
            bool impulse_response(float *out, size_t samples);

            bool inactive() const { return mode == MODE_NONE; }

        private:
            float                bilinear_relative(float f1, float f2) const;
            prototype_section_t *add_cascade();

            void calc_rlc_filter(size_t type, const filter_params_t *p);
            void calc_bwc_filter(size_t type, const filter_params_t *p);
            void calc_lrx_filter(size_t type, const filter_params_t *p);

            void bilinear_transform();
            void matched_transform();
            void complex_transfer_calc(float *re, float *im, double x) const;
    };
}

#endif // URX_CORE_FILTERS_FILTER_H_
