#include <dsp/cpu.h>
#include <dsp/dsp.h>
#include <dsp/sse/context.h>

#include "../installers.h"

namespace sse
{
    void dsp_init(size_t options)
    {
        const size_t required = dsp::CPU_OPTION_SSE | dsp::CPU_OPTION_SSE2;
        if ((options & required) != required)
            return;

        init_mxcsr_mask();
        dsp_start               = dsp::start;
        dsp_finish              = dsp::finish;
        dsp::start              = sse::start;
        dsp::finish             = sse::finish;

        sse::install_biquad();
        sse::install_fft();
    }
}
