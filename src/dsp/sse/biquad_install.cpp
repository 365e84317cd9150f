#include <dsp/dsp.h>
#include <dsp/sse/biquad.h>

#include "../installers.h"

namespace sse
{
    // Any thread, once, from dsp::init: installs the biquad slots of this family.
    void install_biquad()
    {
        dsp::biquad_process       = sse::biquad_process;
        dsp::biquad_process_multi = sse::biquad_process_multi;
        dsp::biquad_process_x1    = sse::biquad_process_x1;
        dsp::biquad_process_x2    = sse::biquad_process_x2;
        dsp::biquad_process_x4    = sse::biquad_process_x4;
        dsp::biquad_process_x8    = sse::biquad_process_x8;
    }
}
