/*
 * Runs the same block once between dsp::start and dsp::finish and once between the start and
 * finish of float_mode_t, and checks that both leave the same floating-point control state. Each
 * run begins from a chosen SSE mode and the saved x87 mode, and the block disturbs both so that
 * finish has something to undo. The code is built for x86-64 only, because it reads and writes
 * these registers directly.
 */
#include <stdint.h>

#include <gtest/gtest.h>

#include <core/float_mode.h>
#include <dsp/dsp.h>

#if defined(__x86_64__)
#include <xmmintrin.h>

namespace urx
{
    namespace
    {
        // Stores the control word to memory, the only operand form besides AX that the instruction
        // has.
        uint16_t x87_control_word()
        {
            uint16_t cw;
            __asm__ __volatile__("fnstcw %0"
                                 : "=m"(cw));
            return cw;
        }

        void set_x87_control_word(uint16_t cw)
        {
            __asm__ __volatile__("fldcw %0"
                                 :
                                 : "m"(cw));
        }

        // The caller's mode in a block and after it, by the table's steps
        // and by float_mode_t, from the same caller's mode; the block
        // changes the x87 precision and the SSE rounding.
        struct modes_t
        {
                // The block itself fills this field, and run_block fills the two below once the
                // block has returned.
                uint32_t mxcsr_inside;
                uint32_t mxcsr_after;
                uint16_t x87_after;
        };

        // Leaves the registers as the block left them, so the test must restore its own modes at
        // the end.
        template <class Block>
        modes_t run_block(Block &&block, uint32_t mxcsr, uint16_t x87)
        {
            _mm_setcsr(mxcsr);
            set_x87_control_word(x87);
            modes_t m;
            block(&m);
            m.mxcsr_after = _mm_getcsr();
            m.x87_after   = x87_control_word();
            return m;
        }

        void change_inside(modes_t *m)
        {
            m->mxcsr_inside = _mm_getcsr();
            // Exclusive-or guarantees a change from any starting mode: nearest, 0x1F80, becomes
            // toward zero, 0x7F80.
            _mm_setcsr(m->mxcsr_inside ^ 0x6000); // the rounding bits
            set_x87_control_word(uint16_t(x87_control_word() ^ 0x0300)); // the precision bits
        }
    }

    TEST(FloatMode, SetsAndRestoresTheModeAsTheTablesStepsDo)
    {
        dsp::init();
        const uint32_t saved_mxcsr = _mm_getcsr();
        const uint16_t saved_x87   = x87_control_word();

        // The default mode, one with denormals kept and rounding down, and
        // one with flushing on already.
        for (uint32_t mxcsr : { 0x1F80u, 0x3F80u, 0x9FC0u })
        {
            const modes_t table = run_block(
                [](modes_t *m)
                {
                    dsp_context_t ctx;
                    dsp::start(&ctx);
                    change_inside(m);
                    dsp::finish(&ctx);
                },
                mxcsr, saved_x87);
            const modes_t in_line = run_block(
                [](modes_t *m)
                {
                    float_mode_t mode;
                    mode.start();
                    change_inside(m);
                    mode.finish();
                },
                mxcsr, saved_x87);

            EXPECT_EQ(in_line.mxcsr_inside, table.mxcsr_inside) << std::hex << mxcsr;
            // Bit 15 flushes denormal results and bit 6 treats denormal inputs as zero; 0x1F80
            // starts with neither.
            EXPECT_EQ(in_line.mxcsr_inside & 0x8040u, 0x8040u) << "denormals flushed in the block";
            EXPECT_EQ(in_line.mxcsr_after, table.mxcsr_after) << std::hex << mxcsr;
            EXPECT_EQ(in_line.mxcsr_after, mxcsr) << "the caller's mode back";
            EXPECT_EQ(in_line.x87_after, saved_x87) << "the caller's x87 control word back";
            EXPECT_EQ(table.x87_after, saved_x87);
        }

        // Without this, later tests in the process would run with 0x9FC0, the last mode of the
        // loop.
        _mm_setcsr(saved_mxcsr);
        set_x87_control_word(saved_x87);
    }
}
#endif
