/*
 * Makes the SSE unit treat denormals as zero between start and finish. start calls dsp_start,
 * pushes the current MXCSR on the context's stack and sets both flags; finish pops and restores
 * it, then calls dsp_finish. The two hooks begin as null and must be assigned before use.
 */
#include <dsp/cpu.h>
#include <dsp/dsp.h>
#include <dsp/sse/context.h>

#include <string.h>
#include <xmmintrin.h>

namespace sse
{
    void (*dsp_start)(dsp_context_t *ctx)  = nullptr;
    void (*dsp_finish)(dsp_context_t *ctx) = nullptr;

    // This default clears bit 0x0040, so MXCSR_DAZ has no effect until init_mxcsr_mask finds it
    // supported; setting an unsupported bit faults.
    uint32_t mxcsr_mask = 0xFFBF;

    static constexpr uint32_t MXCSR_DAZ = 0x0040;
    static constexpr uint32_t MXCSR_FTZ = 0x8000;

    uint32_t read_mxcsr()
    {
        return _mm_getcsr();
    }

    void write_mxcsr(uint32_t value)
    {
        _mm_setcsr(value & mxcsr_mask);
    }

    uint32_t read_mxcsr_mask(const dsp::ICpuProbe &probe)
    {
        alignas(16) uint8_t area[512];
        memset(area, 0, sizeof(area));
        probe.fxsave(area);

        uint32_t mask;
        memcpy(&mask, &area[28], sizeof(mask)); // MXCSR_MASK
        // Zero means the processor reports no mask.
        return (mask != 0) ? mask : 0xFFBF;
    }

    void init_mxcsr_mask()
    {
        mxcsr_mask = read_mxcsr_mask(dsp::host_cpu_probe());
    }

    void start(dsp_context_t *ctx)
    {
        dsp_start(ctx);
        const uint32_t mxcsr  = read_mxcsr();
        ctx->data[ctx->top++] = mxcsr;
        write_mxcsr(mxcsr | MXCSR_FTZ | MXCSR_DAZ);
    }

    void finish(dsp_context_t *ctx)
    {
        // Nothing saved (a context that was never started): popping would
        // read before the array.
        const uint32_t top = ctx->top;
        if ((top == 0) || (top > sizeof(ctx->data) / sizeof(ctx->data[0])))
            return;
        ctx->top = top - 1;
        write_mxcsr(ctx->data[top - 1]);
        dsp_finish(ctx);
    }
}
