/*
 * Checks the bracket that dsp::start and dsp::finish put around signal processing. start saves the
 * floating-point control words on a small stack in dsp_context_t and switches on the
 * denormal-flushing modes the processor supports; finish takes the words back off and restores
 * them. The tests select an implementation level with ScopedTable, then look at the registers
 * directly or at the results of two tiny scale calls. MXCSR, the x87 control word and the global
 * sse::mxcsr_mask are shared state, so ModeGuard puts them back after each test. Nested contexts
 * have to be finished in the reverse order of their starts.
 */
#include <dsp/dsp.h>
#include <dsp/sse/context.h>
#include <dsp/x86/context.h>

#include <support/dsp_fake_cpu.h>
#include <support/dsp_table.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

using namespace dsp_test;

namespace
{
    constexpr uint32_t FTZ = 0x8000;
    constexpr uint32_t DAZ = 0x0040;
    constexpr uint32_t MXCSR_ROUND_DOWN = 0x2000;
    constexpr uint32_t MXCSR_ROUND_ZERO = 0x6000;
    constexpr uint32_t X87_ROUND_UP = 0x0800;
    constexpr uint32_t X87_SINGLE = 0x0000;     // precision control 00

    // Leaves the thread's control words as the test found them.
    class ModeGuard
    {
        public:
            ModeGuard(): mxcsr_(sse::read_mxcsr()), cw_(x86::fpu_read_cr()), mask_(sse::mxcsr_mask) {}
            ~ModeGuard()
            {
                // The mask is a global that one of the tests replaces, so it has to be restored
                // along with the registers.
                sse::mxcsr_mask = mask_;
                sse::write_mxcsr(mxcsr_);
                x86::fpu_write_cr(cw_);
            }

        private:
            uint32_t mxcsr_, cw_, mask_;
    };

    float bits_to_float(uint32_t w)
    {
        float f;
        memcpy(&f, &w, sizeof(f));
        return f;
    }

    // A product that underflows to a denormal, and a denormal operand.
    struct Denormals
    {
        // The exact product, 1e-40, lies below the smallest normal float, about 1.18e-38.
        // Flush-to-zero turns such a result into 0.
        float tiny_result;      // 1e-30 · 1e-10
        // The product, 1e-30, is a normal float, so it becomes 0 only when the operand itself is
        // read as zero.
        float tiny_operand;     // 1e-40 · 1e10
    };

    Denormals run_scale()
    {
        float src[2] = { 1e-30f, bits_to_float(0x000116C2) /* 1e-40 */ }, dst[2];
        // Each element gets its own call with a count of one because the two need different
        // factors.
        dsp::scale(&dst[0], &src[0], 1e-10f, 1);
        dsp::scale(&dst[1], &src[1], 1e10f, 1);
        return { dst[0], dst[1] };
    }

    class Context: public ::testing::Test
    {
        protected:
            void SetUp() override
            {
                std::string why;
                if (!host_runs(LEVEL_SSE, &why))
                    GTEST_SKIP() << why;
            }
    };
}

TEST_F(Context, FlushesDenormalsInsideOnly)
{
    ScopedTable sse_table(LEVEL_SSE);
    ModeGuard guard;
    // Both bits are cleared first, so that the run outside the bracket shows gradual underflow
    // whatever mode the thread had.
    sse::write_mxcsr(sse::read_mxcsr() & ~(FTZ | DAZ));

    const Denormals outside = run_scale();
    EXPECT_NE(outside.tiny_result, 0.0f);
    // A denormal near 1e-40 has only about 17 significant bits, so the product is close to 1e-30
    // but not exact. The error stays well under 1e-34.
    EXPECT_NEAR(outside.tiny_operand, 1e-30f, 1e-34f);

    dsp_context_t ctx;
    dsp::start(&ctx);
    const Denormals inside = run_scale();
    dsp::finish(&ctx);
    EXPECT_EQ(inside.tiny_result, 0.0f) << "flush-to-zero";
    // Not every processor implements DAZ, and setting an unsupported MXCSR bit faults. The mask
    // tells whether the bit could be set.
    if (sse::mxcsr_mask & DAZ)
    {
        EXPECT_EQ(inside.tiny_operand, 0.0f) << "denormals-are-zero";
    }

    const Denormals after = run_scale();
    EXPECT_EQ(memcmp(&after, &outside, sizeof(after)), 0);
}

TEST_F(Context, RestoresBothControlWordsExactly)
{
    ScopedTable sse_table(LEVEL_SSE);
    ModeGuard guard;
    // Unusual modes, so that a restore to defaults would show.
    const uint32_t mxcsr = (sse::read_mxcsr() & ~(FTZ | DAZ | 0x6000)) | MXCSR_ROUND_DOWN;
    // Clearing 0x0F00 removes both the rounding and the precision fields. The usual 0x037F, for
    // example, becomes 0x087F.
    const uint32_t cw = (x86::fpu_read_cr() & ~0x0F00) | X87_ROUND_UP | X87_SINGLE;
    sse::write_mxcsr(mxcsr);
    x86::fpu_write_cr(cw);

    dsp_context_t ctx;
    dsp::start(&ctx);
    ASSERT_EQ(ctx.top, 2u);
    // The x87 word is saved before MXCSR, so finish has to take them off in the opposite order.
    EXPECT_EQ(ctx.data[0], cw);
    EXPECT_EQ(ctx.data[1], mxcsr);
    EXPECT_EQ(sse::read_mxcsr(), (mxcsr | FTZ | DAZ) & sse::mxcsr_mask) << "only FTZ and DAZ change";
    EXPECT_EQ(x86::fpu_read_cr(), cw);
    dsp::finish(&ctx);

    EXPECT_EQ(ctx.top, 0u);
    EXPECT_EQ(sse::read_mxcsr(), mxcsr);
    EXPECT_EQ(x86::fpu_read_cr(), cw);
}

TEST_F(Context, NestedBracketsRestoreInReverseOrder)
{
    ScopedTable sse_table(LEVEL_SSE);
    ModeGuard guard;
    sse::write_mxcsr(sse::read_mxcsr() & ~(FTZ | DAZ));
    const uint32_t outer = sse::read_mxcsr();

    dsp_context_t a, b;
    dsp::start(&a);
    // Inner code changes the mode, then brackets its own block.
    const uint32_t changed = (sse::read_mxcsr() & ~0x6000) | MXCSR_ROUND_ZERO;
    sse::write_mxcsr(changed);
    dsp::start(&b);
    EXPECT_EQ(sse::read_mxcsr(), changed | (FTZ & sse::mxcsr_mask) | (DAZ & sse::mxcsr_mask));
    dsp::finish(&b);
    // The inner finish brings back the mode in force when b was started, not the one from before
    // a.
    EXPECT_EQ(sse::read_mxcsr(), changed);
    dsp::finish(&a);
    EXPECT_EQ(sse::read_mxcsr(), outer);
}

TEST_F(Context, FinishWithoutStartDoesNothing)
{
    ScopedTable sse_table(LEVEL_SSE);
    ModeGuard guard;
    const uint32_t mxcsr = sse::read_mxcsr(), cw = x86::fpu_read_cr();

    dsp_context_t ctx;
    // No start fills this context, so init_context has to empty it before finish reads its depth.
    dsp::init_context(&ctx);
    dsp::finish(&ctx);
    EXPECT_EQ(ctx.top, 0u);
    EXPECT_EQ(sse::read_mxcsr(), mxcsr);
    EXPECT_EQ(x86::fpu_read_cr(), cw);

    // A second finish after a matched pair is the same case.
    dsp::start(&ctx);
    dsp::finish(&ctx);
    dsp::finish(&ctx);
    EXPECT_EQ(sse::read_mxcsr(), mxcsr);
}

TEST_F(Context, ZeroMaskInFxsaveKeepsDenormalsAsInputs)
{
    ScopedTable sse_table(LEVEL_SSE);
    ModeGuard guard;
    sse::write_mxcsr(sse::read_mxcsr() & ~(FTZ | DAZ));
    // A mask field of zero stands for the default 0xFFBF, which lacks the DAZ bit 0x0040. start
    // must then set FTZ alone.
    sse::mxcsr_mask = sse::read_mxcsr_mask(FakeCpu("GenuineIntel", 1).mxcsr_mask(0));

    dsp_context_t ctx;
    dsp::start(&ctx);
    const uint32_t inside = sse::read_mxcsr();
    const Denormals d = run_scale();
    dsp::finish(&ctx);
    EXPECT_EQ(inside & (FTZ | DAZ), FTZ);
    EXPECT_EQ(d.tiny_result, 0.0f);
    EXPECT_NEAR(d.tiny_operand, 1e-30f, 1e-34f);
}

// The chain as each table builds it: one word per stage that saves one.
TEST(ContextChain, DepthFollowsTheStages)
{
    ModeGuard guard;
    // The x86 levels save the x87 control word, and the SSE level adds MXCSR, which makes two
    // words.
    const struct { level_t level; uint32_t depth; } cases[] = {
        { LEVEL_NATIVE, 0 }, { LEVEL_X86, 1 }, { LEVEL_X86_CMOV, 1 }, { LEVEL_SSE, 2 },
    };
    for (const auto &c : cases)
    {
        std::string why;
        if (!host_runs(c.level, &why))
        {
            // GTEST_SKIP would leave the whole test, so an unsupported level is reported by hand
            // and the loop goes on.
            printf("[ SKIPPED  ] %s: %s\n", level_name(c.level), why.c_str());
            continue;
        }
        ScopedTable t(c.level);
        const uint32_t mxcsr = sse::read_mxcsr();
        dsp_context_t ctx;
        ctx.top = 7;    // start needs no initialised context
        dsp::start(&ctx);
        EXPECT_EQ(ctx.top, c.depth) << level_name(c.level);
        if (c.level < LEVEL_SSE)
        {
            EXPECT_EQ(sse::read_mxcsr(), mxcsr) << level_name(c.level) << " must leave MXCSR alone";
        }
        dsp::finish(&ctx);
        EXPECT_EQ(ctx.top, 0u) << level_name(c.level);
        EXPECT_EQ(sse::read_mxcsr(), mxcsr);
    }
}
