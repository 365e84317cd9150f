/*
 * Saves the x87 control word around a processing run. start calls the earlier handler and then
 * pushes the word on the context; finish undoes this in reverse, restoring the word before it
 * calls the earlier finish.
 */
#include <dsp/dsp.h>
#include <dsp/x86/context.h>

namespace x86
{
    // Set by dsp_init to the handlers it replaces; start and finish call them without a null
    // check.
    void (*dsp_start)(dsp_context_t *ctx)  = nullptr;
    void (*dsp_finish)(dsp_context_t *ctx) = nullptr;

    uint32_t fpu_read_cr()
    {
        uint16_t cw;
        __asm__ __volatile__("fnstcw %0"
                             : "=m"(cw));
        return cw;
    }

    void fpu_write_cr(uint32_t cw)
    {
        const uint16_t word = uint16_t(cw);
        __asm__ __volatile__("fldcw %0"
                             :
                             : "m"(word));
    }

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
