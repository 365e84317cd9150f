#ifndef URX_DSP_NATIVE_CONTEXT_H_
#define URX_DSP_NATIVE_CONTEXT_H_

struct dsp_context_t;

// Bottom of the floating-point context chain.
namespace native
{
    // Any thread: empties the context's stack.
    void start(dsp_context_t *ctx);
    // Any thread: nothing to restore at this level.
    void finish(dsp_context_t *ctx);
}

#endif // URX_DSP_NATIVE_CONTEXT_H_
