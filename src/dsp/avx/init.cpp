/*
 * Points the x8 biquad slot at an AVX routine, fused if FMA3 is also set; without AVX the slot
 * stays unchanged.
 */
#include <dsp/cpu.h>
#include <dsp/dsp.h>
#include <dsp/avx/biquad.h>

#include "../installers.h"

namespace avx
{
    // Any thread, once, from dsp::init.
    void dsp_init(size_t options)
    {
#if defined(__x86_64__)
        if (!(options & dsp::CPU_OPTION_AVX))
            return;
        dsp::biquad_process_x8 = (options & dsp::CPU_OPTION_FMA3) ? avx::biquad_process_x8_fma3 : avx::biquad_process_x8;
#else
        (void) options;
#endif
    }
}
