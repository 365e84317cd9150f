#include <dsp/cpu.h>
#include <dsp/dsp.h>

#include <mutex>

#include "installers.h"

namespace dsp
{
#define URX_DSP_SLOT(ret, name, args) ret(*name) args = nullptr;
#include <dsp/slots.def>
#undef URX_DSP_SLOT

    void install_table(size_t options)
    {
        native::dsp_init();
        x86::dsp_init(options);
        sse::dsp_init(options);
        sse3::dsp_init(options);
        avx::dsp_init(options);
    }

    void init()
    {
        // Each stage saves the start/finish it finds, so the stages must run
        // exactly once even when several host threads instantiate at once.
        static std::once_flag once;
        std::call_once(once, []
                       {
            if (dsp::copy != nullptr)
                return;
            install_table(enabled_options(detect_options(), host_cpu_probe())); });
    }

    void init_context(dsp_context_t *ctx)
    {
        ctx->top = 0;
    }
}
