#include <dsp/cpu.h>
#include <dsp/dsp.h>
#include <dsp/native/context.h>
#include <dsp/sse/context.h>
#include <dsp/x86/context.h>

#include <string.h>
#include <xmmintrin.h>

namespace sse
{
    void (*dsp_start)(dsp_context_t *ctx)  = nullptr;
    void (*dsp_finish)(dsp_context_t *ctx) = nullptr;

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
        return (mask != 0) ? mask : 0xFFBF;
    }

    void init_mxcsr_mask()
    {
        mxcsr_mask = read_mxcsr_mask(dsp::host_cpu_probe());
    }

    namespace
    {
        constexpr uint32_t CONTEXT_WORDS = sizeof(dsp_context_t::data) / sizeof(dsp_context_t::data[0]);

        // Whether the stages below are the x87 level over the portable one,
        // as every x86 table builds them: then start and finish do their
        // work in place, the same words in the same order, without the two
        // calls down the chain on every processing call.
        inline bool x87_below_start()
        {
            return (dsp_start == x86::start) && (x86::dsp_start == native::start);
        }

        inline bool x87_below_finish()
        {
            return (dsp_finish == x86::finish) && (x86::dsp_finish == native::finish);
        }
    }

    void start(dsp_context_t *ctx)
    {
        if (x87_below_start())
        {
            const uint32_t cw = x86::fpu_read_cr();
            ctx->data[0]      = cw;
            x86::fpu_write_cr(cw);
            ctx->top = 1;
        }
        else
            dsp_start(ctx);
        const uint32_t mxcsr  = _mm_getcsr();
        ctx->data[ctx->top++] = mxcsr;
        _mm_setcsr((mxcsr | MXCSR_FTZ | MXCSR_DAZ) & mxcsr_mask);
    }

    void finish(dsp_context_t *ctx)
    {
        // Nothing saved (a context that was never started): popping would
        // read before the array.
        const uint32_t top = ctx->top;
        if ((top == 0) || (top > CONTEXT_WORDS))
            return;
        ctx->top = top - 1;
        _mm_setcsr(ctx->data[top - 1] & mxcsr_mask);
        if (!x87_below_finish())
        {
            dsp_finish(ctx);
            return;
        }
        if (top > 1)
        {
            ctx->top = top - 2;
            x86::fpu_write_cr(ctx->data[top - 2]);
        }
    }
}
