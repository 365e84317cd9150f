#ifndef URX_DSP_DSP_H_
#define URX_DSP_DSP_H_

#include <stddef.h>
#include <stdint.h>

// Process-wide table of float-array operations. Every slot is null until
// dsp::init() has run; afterwards the table is read-only and shared by all
// threads. Callers always go through these pointers, never a family directly.

struct biquad_t;

// Saved floating-point control words of one thread for one block of work.
struct dsp_context_t
{
    uint32_t top;       // number of saved words
    uint32_t data[15];  // saved control words, used as a stack
};

namespace dsp
{
    // Any thread; the first call detects the processor and fills the table.
    void init();

    // Resets a context (start() does the same).
    void init_context(dsp_context_t *ctx);

#define URX_DSP_SLOT(ret, name, args) extern ret (* name) args;
#include <dsp/slots.def>
#undef URX_DSP_SLOT
}

#endif // URX_DSP_DSP_H_
