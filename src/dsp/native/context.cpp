/*
 * Resets the context's top to zero on start; finish does nothing.
 */
#include <dsp/dsp.h>
#include <dsp/native/context.h>

namespace native
{
    void start(dsp_context_t *ctx)
    {
        ctx->top = 0;
    }

    void finish(dsp_context_t *)
    {
    }
}
