#ifndef URX_DSP_X86_CONTEXT_H_
#define URX_DSP_X86_CONTEXT_H_

#include <stdint.h>

struct dsp_context_t;

// x87 level of the floating-point context chain.
namespace x86
{
    // The start/finish that were installed below this level.
    extern void (*dsp_start)(dsp_context_t *ctx);
    extern void (*dsp_finish)(dsp_context_t *ctx);

    // Any thread: the x87 control word of the calling thread, zero-extended.
    uint32_t fpu_read_cr();
    // Any thread: loads the low 16 bits as the x87 control word.
    void fpu_write_cr(uint32_t cw);

    // Any thread: runs the lower start, then saves the x87 control word.
    void start(dsp_context_t *ctx);
    // Any thread: restores the saved x87 control word, then runs the lower
    // finish; a context with nothing saved is left alone.
    void finish(dsp_context_t *ctx);
}

#endif // URX_DSP_X86_CONTEXT_H_
