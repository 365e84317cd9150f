/*
 * Points the dsp FFT and complex slots at the portable versions. The installed reverse_fft itself
 * calls through dsp::normalize_fft, so whatever that slot holds at call time does the scaling of
 * the inverse from rank 2 up.
 */
#include <dsp/dsp.h>
#include <dsp/native/fft.h>

#include "../installers.h"

namespace native
{
    // Any thread, once, from dsp::init: installs the fft slots of this family.
    void install_fft()
    {
        dsp::direct_fft         = native::direct_fft;
        dsp::reverse_fft        = native::reverse_fft;
        dsp::normalize_fft      = native::normalize_fft;
        dsp::center_fft         = native::center_fft;
        dsp::combine_fft        = native::combine_fft;
        dsp::complex_mul        = native::complex_mul;
        dsp::complex_cvt2modarg = native::complex_cvt2modarg;
        dsp::complex_cvt2reim   = native::complex_cvt2reim;
        dsp::complex_mod        = native::complex_mod;
    }
}
