#ifndef URX_DSP_DSP_H_
#define URX_DSP_DSP_H_

#include <stddef.h>
#include <stdint.h>

// Process-wide table of float-array operations. Every slot is null until
// dsp::init() has run; afterwards the table is read-only and shared by all
// threads. Callers always go through these pointers, never a family directly.

struct biquad_t;

// Saved floating-point control words of one thread for one block of work.
// Needs no initialisation before dsp::start.
struct dsp_context_t
{
        uint32_t top;      // number of saved words
        uint32_t data[15]; // saved control words, used as a stack
};

// What multiply_pair_extrema finds on its pass.
struct pair_extrema_t
{
        float peak1;   // largest magnitude of the first products, NaN when one is NaN
        float peak2;   // the same for the second products
        float k_max;   // largest magnitude of the factors, as abs_minmax gives it
        float env_max; // largest magnitude of env, as abs_max gives it
        float k_min;   // smallest magnitude of the factors, as abs_minmax gives it
};

// The slots stay visible from the shared libraries even when a build hides
// symbols by default.
#define URX_DSP_EXPORT __attribute__((visibility("default")))

namespace dsp
{
    // Any thread; the first call detects the processor and fills the table,
    // concurrent first calls wait for it, later calls return at once.
    void init();

    // Any thread: resets a context (start() does the same).
    void init_context(dsp_context_t *ctx);

#define URX_DSP_SLOT(ret, name, args) extern URX_DSP_EXPORT ret(*name) args;
#include <dsp/slots.def>
#undef URX_DSP_SLOT
}

#endif // URX_DSP_DSP_H_
