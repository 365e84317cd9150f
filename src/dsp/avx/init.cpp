#include <dsp/dsp.h>
#include <dsp/avx/biquad.h>

#include "../installers.h"

namespace avx
{
    // Any thread, once, from dsp::init.
    void dsp_init(size_t options)
    {
#if defined(__x86_64__)
        const size_t CPU_OPTION_FMA3 = 0x1000;
        const size_t CPU_OPTION_AVX = 0x4000;
        if (!(options & CPU_OPTION_AVX))
            return;
        dsp::biquad_process_x8 = (options & CPU_OPTION_FMA3) ? avx::biquad_process_x8_fma3 : avx::biquad_process_x8;
#else
        (void)options;
#endif
    }
}
