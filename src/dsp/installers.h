#ifndef URX_SRC_DSP_INSTALLERS_H_
#define URX_SRC_DSP_INSTALLERS_H_

#include <stddef.h>

// Installers of the implementation families. dsp::init runs the family
// stages once, in the order native, x86, sse, sse3, avx; each stage
// overwrites the slots of the stages before it. The biquad and FFT groups of
// the native and SSE families have installers of their own, called by their
// family's stage.

namespace dsp
{
    // Runs every stage in order with the given options. Expects an empty
    // table: the x86 and SSE stages chain onto the start/finish they find.
    void install_table(size_t options);
}

namespace native
{
    void dsp_init();
    void install_biquad();
    void install_fft();
}

namespace x86
{
    void dsp_init(size_t options);
}

namespace sse
{
    void dsp_init(size_t options);
    void install_biquad();
    void install_fft();
}

namespace sse3
{
    void dsp_init(size_t options);
}

namespace avx
{
    void dsp_init(size_t options);
}

#endif // URX_SRC_DSP_INSTALLERS_H_
