#include <dsp/dsp.h>
#include <dsp/sse/fft.h>

#include "../installers.h"

namespace sse
{
    // Any thread, once, from dsp::init: installs the fft slots of this family.
    void install_fft()
    {
        dsp::direct_fft    = sse::direct_fft;
        dsp::reverse_fft   = sse::reverse_fft;
        dsp::normalize_fft = sse::normalize_fft;
        dsp::complex_mul   = sse::complex_mul;
        dsp::complex_mod   = sse::complex_mod;
    }
}
