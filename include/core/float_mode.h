#ifndef URX_CORE_FLOAT_MODE_H_
#define URX_CORE_FLOAT_MODE_H_

#include <stdint.h>

#include <dsp/dsp.h>

#if defined(__x86_64__)
#include <xmmintrin.h>

#include <dsp/sse/context.h>
#endif

// The floating-point mode of one audio block: saved and set to flush
// denormals at its start, restored at its end, as dsp::start and
// dsp::finish do. On x86-64, with the SSE level of those installed (the
// x87 and SSE levels over the plain one), the same steps are done here
// inline, which spares the calls through the table on every block; any
// other set of levels goes through the table.

namespace urx
{
    class float_mode_t
    {
        private:
            dsp_context_t ctx; // the table's, when it is used
#if defined(__x86_64__)
            static constexpr uint32_t MXCSR_DAZ = 0x0040;
            static constexpr uint32_t MXCSR_FTZ = 0x8000;

            uint32_t mxcsr;   // the caller's
            uint16_t x87;     // the caller's x87 control word
            bool     in_line; // the steps are done here
#endif

        public:
            // Audio thread: saves the mode and flushes denormals.
            void start()
            {
#if defined(__x86_64__)
                in_line = (dsp::start == &sse::start);
                if (in_line)
                {
                    __asm__ __volatile__("fnstcw %0"
                                         : "=m"(x87));
                    // Saved and loaded back straight from the field, where
                    // _mm_getcsr() and _mm_setcsr() would copy it.
                    __asm__ __volatile__("stmxcsr %0"
                                         : "=m"(mxcsr));
                    _mm_setcsr((mxcsr | MXCSR_FTZ | MXCSR_DAZ) & sse::mxcsr_mask);
                    return;
                }
#endif
                dsp::start(&ctx);
            }

            // Audio thread: restores the mode start() saved.
            void finish()
            {
#if defined(__x86_64__)
                if (in_line)
                {
                    // Read from the register, every bit of it loads back.
                    __asm__ __volatile__("ldmxcsr %0"
                                         :
                                         : "m"(mxcsr));
                    __asm__ __volatile__("fldcw %0"
                                         :
                                         : "m"(x87));
                    return;
                }
#endif
                dsp::finish(&ctx);
            }
    };
}

#endif // URX_CORE_FLOAT_MODE_H_
