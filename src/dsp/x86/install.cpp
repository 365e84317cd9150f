/*
 * Puts the x86 routines in the dsp slots, wrapping the start and finish handlers already there.
 */
#include <dsp/cpu.h>
#include <dsp/dsp.h>
#include <dsp/x86/context.h>
#include <dsp/x86/vector.h>

#include "../installers.h"

namespace x86
{
    void dsp_init(size_t options)
    {
        // Read before the slots are overwritten below; in the other order x86::start would end up
        // calling itself.
        dsp_start  = dsp::start;
        dsp_finish = dsp::finish;

        dsp::start            = x86::start;
        dsp::finish           = x86::finish;
        dsp::copy_saturated   = x86::copy_saturated;
        dsp::saturate         = x86::saturate;
        dsp::rgba32_to_bgra32 = x86::rgba32_to_bgra32;

        if (options & dsp::CPU_OPTION_CMOV)
        {
            dsp::copy_saturated = x86::copy_saturated_cmov;
            dsp::saturate       = x86::saturate_cmov;
        }
    }
}
