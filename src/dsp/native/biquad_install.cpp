#include <dsp/dsp.h>
#include <dsp/native/biquad.h>

#include "../installers.h"

namespace native
{
    // Any thread, once, from dsp::init: installs the biquad slots of this family.
    void install_biquad()
    {
        dsp::biquad_process       = native::biquad_process;
        dsp::biquad_process_multi = native::biquad_process_multi;
        dsp::biquad_process_x1    = native::biquad_process_x1;
        dsp::biquad_process_x2    = native::biquad_process_x2;
        dsp::biquad_process_x4    = native::biquad_process_x4;
        dsp::biquad_process_x8    = native::biquad_process_x8;
    }
}
