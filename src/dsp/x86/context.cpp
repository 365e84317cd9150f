#include <dsp/dsp.h>
#include <dsp/x86/context.h>

namespace x86
{
    void (*dsp_start)(dsp_context_t *ctx)  = nullptr;
    void (*dsp_finish)(dsp_context_t *ctx) = nullptr;

    void start(dsp_context_t *ctx)
    {
        dsp_start(ctx);
        const uint32_t cw     = fpu_read_cr();
        ctx->data[ctx->top++] = cw;
        fpu_write_cr(cw);
    }

    void finish(dsp_context_t *ctx)
    {
        // Nothing saved (a context that was never started): popping would
        // read before the array.
        const uint32_t top = ctx->top;
        if ((top == 0) || (top > sizeof(ctx->data) / sizeof(ctx->data[0])))
            return;
        ctx->top = top - 1;
        fpu_write_cr(ctx->data[top - 1]);
        dsp_finish(ctx);
    }
}
