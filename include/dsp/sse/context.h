#ifndef URX_DSP_SSE_CONTEXT_H_
#define URX_DSP_SSE_CONTEXT_H_

#include <stdint.h>

struct dsp_context_t;

namespace dsp
{
    class ICpuProbe;
}

// MXCSR level of the floating-point context chain: flush-to-zero and
// denormals-are-zero inside a block.
namespace sse
{
    // The start/finish that were installed below this level.
    extern void (*dsp_start)(dsp_context_t *ctx);
    extern void (*dsp_finish)(dsp_context_t *ctx);

    // The MXCSR bits that write_mxcsr may set.
    extern uint32_t mxcsr_mask;

    // Any thread: the calling thread's MXCSR.
    uint32_t read_mxcsr();
    // Any thread: loads value & mxcsr_mask into the calling thread's MXCSR.
    void write_mxcsr(uint32_t value);

    // Any thread: the writable MXCSR bits that FXSAVE reports through the
    // probe; an area reporting 0 means every defined bit but
    // denormals-are-zero (0xFFBF).
    uint32_t read_mxcsr_mask(const dsp::ICpuProbe &probe);
    // Any thread: sets mxcsr_mask from this processor.
    void init_mxcsr_mask();

    // Any thread: runs the lower start, saves MXCSR and turns on
    // flush-to-zero and denormals-are-zero.
    void start(dsp_context_t *ctx);
    // Any thread: restores the saved MXCSR, then runs the lower finish; a
    // context with nothing saved is left alone.
    void finish(dsp_context_t *ctx);
}

#endif // URX_DSP_SSE_CONTEXT_H_
