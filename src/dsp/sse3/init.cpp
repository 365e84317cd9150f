/*
 * Points the two-section and eight-section biquad slots at the SSE3 routines, on 64-bit x86 and
 * only when the option bit is set.
 */
#include <dsp/cpu.h>
#include <dsp/dsp.h>
#include <dsp/sse3/biquad.h>

#include "../installers.h"

namespace sse3
{
    // Any thread, once, from dsp::init.
    void dsp_init(size_t options)
    {
#if defined(__x86_64__)
        if (!(options & dsp::CPU_OPTION_SSE3))
            return;
        dsp::biquad_process_x2 = sse3::x64_biquad_process_x2;
        dsp::biquad_process_x8 = sse3::x64_biquad_process_x8;
#else
        (void) options;
#endif
    }
}
