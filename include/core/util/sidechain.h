#ifndef URX_CORE_UTIL_SIDECHAIN_H_
#define URX_CORE_UTIL_SIDECHAIN_H_

#include <core/util/shift_buffer.h>

#include <stddef.h>

namespace urx
{
    // Level estimators; the values are those of the sidechain mode port.
    enum sidechain_level_t
    {
        SC_LEVEL_PEAK    = 0, // the pre-amplified magnitude itself
        SC_LEVEL_RMS     = 1, // root mean square over the window
        SC_LEVEL_LOWPASS = 2, // one-pole follower, time constant = window
        SC_LEVEL_UNIFORM = 3  // mean magnitude over the window
    };

    // Source taken from a channel pair; the values are those of the source port.
    enum sidechain_source_t
    {
        SC_FROM_MIDDLE = 0,
        SC_FROM_SIDE   = 1,
        SC_FROM_LEFT   = 2,
        SC_FROM_RIGHT  = 3
    };

    // What the two input channels are.
    enum sidechain_stereo_mode_t
    {
        SC_PAIR_LEFT_RIGHT = 0,
        SC_PAIR_MID_SIDE   = 1
    };

    // Sidechain level detector: one or two channels in, a non-negative level
    // out. The moving sums are updated per sample and recomputed exactly from
    // the history every 4096 samples. Audio thread only, except init,
    // set_sample_rate and destroy, which run while no processing call runs.
    class Sidechain
    {
        private:
            ShiftBuffer history;     // pre-amplified magnitudes, live length = maximum window
            size_t      window;      // reactivity in samples
            float       window_f;    // the same as a float, for the means
            float       reactivity;  // reactivity in milliseconds
            float       tau;         // low-pass coefficient
            float       accumulator; // running sum (RMS, uniform) or low-pass state
            size_t      source;      // sidechain_source_t
            size_t      mode;        // sidechain_level_t
            size_t      sample_rate;
            size_t      refresh;        // samples since the last exact recomputation
            size_t      channels;       // 1 or 2; 0 before init
            float       max_reactivity; // milliseconds; sizes the history
            float       gain;           // pre-amplification
            bool        dirty;          // update_settings before the next processing call
            bool        mid_side;       // the input pair is mid/side
            bool        mid_rms;        // the block forms can take the mid/RMS run (choose_run)

        private:
            void reset();
            // Whether the source, the mode, the settings and the history
            // let the block forms make the magnitudes and their levels in
            // one run; after each change of one of them.
            void choose_run();
            // The magnitudes of the source; returns the largest, NaN when
            // one of them is NaN.
            float select_source(float *out, const float **in, size_t count) const;
            float select_source(const float *in) const;
            // select_source, then the preamp: the magnitudes to out.
            float magnitudes(float *out, const float **in, size_t count) const;
            // The levels of the magnitudes in out, written over them;
            // peak as magnitudes returns it.
            template <bool PEAK>
            float levels(float *out, float peak, size_t count);
            // Return the largest level written when PEAK, NaN when not known.
            template <bool PEAK>
            float estimate(float *out, size_t count);
            // The mid/RMS run into h, the history's room for count; false
            // when a magnitude needs the separate passes' limit or scan.
            template <bool PEAK>
            bool mid_rms_block(float *out, const float **in, size_t count, float *h, float *level);
            // The separate passes after a mid/RMS run that handed its block
            // back, from the magnitudes it left in h.
            template <bool PEAK>
            float redo_from_history(float *out, const float *h, size_t count);
            // Every case: the settings, the refresh, the history's moves.
            template <bool PEAK>
            float process_block(float *out, const float **in, size_t count);
            // The common case without a call, else process_block.
            template <bool PEAK>
            float process_quick(float *out, const float **in, size_t count);

        public:
            Sidechain();
            ~Sidechain();

        public:
            // Host thread: false, nothing changed, unless channels is 1 or 2.
            bool init(size_t channels, float max_reactivity);

            // Host thread: sizes the history for the maximum reactivity.
            bool set_sample_rate(size_t sr);

            // Audio thread: times outside (0, max_reactivity] are ignored.
            void set_reactivity(float ms);
            void set_stereo_mode(sidechain_stereo_mode_t mode);
            void set_source(size_t source);
            // Restarts the running sum when the mode changes.
            void set_mode(size_t mode);
            void set_gain(float gain);

            void update_settings();
            void refresh_processing();

            // Audio thread: in holds one pointer per channel; count levels to out.
            void process(float *out, const float **in, size_t count);
            // The same, returning the largest of the levels as abs_max gives
            // it, or NaN when this mode does not find it on its way (or one
            // of them is NaN).
            float process_peak(float *out, const float **in, size_t count);
            // Audio thread: in holds one sample per channel; returns the level.
            float process(const float *in);

            // Control thread.
            void destroy();
    };
}

#endif // URX_CORE_UTIL_SIDECHAIN_H_
