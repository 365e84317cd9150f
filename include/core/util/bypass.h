#ifndef URX_CORE_UTIL_BYPASS_H_
#define URX_CORE_UTIL_BYPASS_H_

#include <stddef.h>

namespace urx
{
    enum bypass_state_t
    {
        BYPASS_DRY    = 0, // fully bypassed: the output is the dry signal
        BYPASS_FADING = 1, // a cross-fade is running
        BYPASS_WET    = 2  // fully active: the output is the wet signal
    };

    // Click-free switch between the processed (wet) and the untouched (dry)
    // signal of one channel: a linear cross-fade of a fixed length. Audio
    // thread only.
    class Bypass
    {
        private:
            int   state; // bypass_state_t
            float delta; // gain step per sample; its sign is the direction
            float gain;  // share of the wet signal, 0 to 1

        public:
            Bypass();
            ~Bypass();

        public:
            // Fade of sample_rate * time samples; ends any fade in the wet state.
            void init(int sample_rate, float time);

            // Requests the dry (true) or wet (false) signal; false when that is
            // already the request in force, so a running fade is left alone.
            bool set_bypass(bool bypass);

            bool bypassing() const
            {
                if (state == BYPASS_DRY)
                    return true;
                if (state == BYPASS_WET)
                    return false;
                return delta < 0.0f;
            }
            // Fully active, no fade running: process() would copy the wet
            // signal as it is.
            bool wet() const { return state == BYPASS_WET; }

            // A null dry pointer counts as silence; dst may be dry or wet.
            void process(float *dst, const float *dry, const float *wet, size_t count);
    };

    // Linear fade from 0 over the first fade_len samples; the rest of dst is
    // not written.
    void fade_in(float *dst, const float *src, size_t fade_len, size_t count);

    // Linear fade to 0 over the last fade_len samples (the whole buffer when
    // it is shorter); the samples before are not written.
    void fade_out(float *dst, const float *src, size_t fade_len, size_t count);
}

#endif // URX_CORE_UTIL_BYPASS_H_
