/*
 * Checks which family's function each slot of the dispatch table holds: in the table of each
 * level, after a repeated dsp::init, for simulated processors and, on request, for the processor
 * at hand. The selection rules are restated in expected_owner, and the first test holds the level
 * tables against them. The other tests compare pointers with those same level tables, so their
 * verdicts are only as good as the first test's. A slot that is added or moves to another family
 * needs the name sets, the rules and the expected counts changed together.
 */
#include <dsp/cpu.h>
#include <dsp/dsp.h>

#include <support/dsp_fake_cpu.h>
#include <support/dsp_table.h>

#include <gtest/gtest.h>

#include <set>
#include <stdlib.h>
#include <string>

using namespace dsp_test;

namespace
{
    const std::set<std::string> x86_members = {
        "start", "finish", "copy_saturated", "saturate", "rgba32_to_bgra32"
    };

    // The strings must equal what slot_name returns. A misspelt entry matches no slot, and the
    // slot it was meant for is then expected to belong to a lower family.
    const std::set<std::string> sse_members = {
        "start", "finish",
        "copy", "copy_saturated", "saturate", "move", "fill", "fill_one", "fill_zero", "fill_minus_one",
        "abs", "abs_and_max", "normalize", "min", "max", "abs_max", "abs_min", "minmax", "abs_minmax", "scale", "multiply",
        "scale_abs_max", "multiply_abs_max", "multiply_pair_extrema", "scale_pair_abs_max", "h_sum", "h_sqr_sum",
        "h_abs_sum", "add_multiplied", "sub_multiplied", "integrate", "mix", "mix_add", "convolve_single",
        "convolve", "reverse", "direct_fft", "reverse_fft", "normalize_fft", "complex_mul", "complex_mod",
        "lr_to_ms", "lr_to_mid", "abs_mid_max", "lr_to_side", "ms_to_lr", "ms_to_left", "ms_to_right", "biquad_process",
        "biquad_process_multi", "biquad_process_x1", "biquad_process_x2", "biquad_process_x4",
        "biquad_process_x8", "vec4_scalar_mul", "vec4_push", "vec4_unshift", "vec4_zero", "axis_apply_log",
        "rgba32_to_bgra32"
    };

    // A constant rather than conditional code in the rules, so both kinds of build compile the
    // same branches.
    constexpr bool wide_build =
#if defined(__x86_64__)
        true;
#else
        false;
#endif

    // The family that the selection rules put into a slot of a level's table.
    level_t expected_owner(level_t level, const std::string &slot)
    {
        // The rules run from the highest family down and the first match wins. In a 64-bit build
        // at LEVEL_AVX, biquad_process_x8 belongs to AVX itself, biquad_process_x2 to SSE3 and
        // biquad_process_x4 to SSE.
        if (wide_build && (slot == "biquad_process_x8") && (level >= LEVEL_AVX))
            return level;
        if (wide_build && ((slot == "biquad_process_x2") || (slot == "biquad_process_x8")) && (level >= LEVEL_SSE3))
            return LEVEL_SSE3;
        if ((level >= LEVEL_SSE) && sse_members.count(slot))
            return LEVEL_SSE;
        // Reached for these two slots only below LEVEL_SSE, because sse_members lists them as
        // well.
        if ((level >= LEVEL_X86_CMOV) && ((slot == "copy_saturated") || (slot == "saturate")))
            return LEVEL_X86_CMOV;
        if ((level >= LEVEL_X86) && x86_members.count(slot))
            return LEVEL_X86;
        return LEVEL_NATIVE;
    }

    // Compares function pointers, not results; the owners are looked up only for the message. The
    // checks don't stop at the first mismatch, so one run lists each wrong slot.
    void expect_level(const table_t &t, level_t level, const char *what)
    {
        for (size_t i = 0; i < SLOT_COUNT; ++i)
        {
            EXPECT_NE(t.slot[i], nullptr) << what << ": " << slot_name(i) << " is empty";
            EXPECT_EQ(t.slot[i], level_table(level).slot[i])
                << what << ": " << slot_name(i) << " holds the " << level_name(slot_owner(t, i))
                << " member, expected the " << level_name(expected_owner(level, slot_name(i))) << " one";
        }
    }
}

TEST(OperationTable, EachLevelHoldsTheMembersOfItsStages)
{
    // These counts catch a slot or member added without an update here. A set drops duplicates, so
    // a name entered twice in place of another also shows up as a wrong size.
    EXPECT_EQ(SLOT_COUNT, 74u);
    EXPECT_EQ(sse_members.size(), 60u);
    for (size_t l = 0; l < LEVEL_COUNT; ++l)
    {
        const table_t &t = level_table(level_t(l));
        for (size_t i = 0; i < SLOT_COUNT; ++i)
        {
            EXPECT_NE(t.slot[i], nullptr) << level_name(level_t(l)) << ": " << slot_name(i);
            EXPECT_EQ(slot_owner(t, i), expected_owner(level_t(l), slot_name(i)))
                << "slot " << slot_name(i) << " of the " << level_name(level_t(l)) << " table";
        }
    }
}

TEST(OperationTable, SecondInitLeavesAFilledTableAlone)
{
    dsp::init();
    // The portable table stands in for the detected one, so a second init that filled the table
    // again would put other pointers into it on a processor with a higher level.
    ScopedTable native(LEVEL_NATIVE);
    dsp::init();
    const table_t now = snapshot();
    for (size_t i = 0; i < SLOT_COUNT; ++i)
        EXPECT_EQ(now.slot[i], level_table(LEVEL_NATIVE).slot[i]) << slot_name(i);
}

// Processors that neither this machine nor an emulator provides.
TEST(OperationTable, DetectedProcessorsGetTheirLevel)
{
    const uint32_t sse2 = EDX_FPU | EDX_CMOV | EDX_MMX | EDX_SSE | EDX_SSE2;
    const uint32_t avx = ECX_SSE3 | ECX_OSXSAVE | ECX_AVX;
    // Each case withholds or adds one condition of a level. The two that expect SSE3 despite the
    // AVX bit lack either the OSXSAVE bit or bit 2 of XCR0: 3 is binary 011, while 7 is 111.
    struct
    {
        const char *what;
        FakeCpu cpu;
        level_t level;
    } cases[] = {
        { "no CPUID", FakeCpu::without_cpuid(), LEVEL_X86 },
        { "unknown vendor with every feature", FakeCpu("CentaurHauls", 7).features(avx | ECX_FMA3, sse2).xcr0(7), LEVEL_X86 },
        { "SSE without SSE2", FakeCpu("GenuineIntel", 1).features(0, EDX_FPU | EDX_CMOV | EDX_SSE), LEVEL_X86_CMOV },
        { "SSE2 without CMOV", FakeCpu("GenuineIntel", 1).features(0, EDX_SSE | EDX_SSE2), LEVEL_SSE },
        { "SSE2", FakeCpu("GenuineIntel", 1).features(0, sse2), LEVEL_SSE },
        { "SSE3", FakeCpu("AuthenticAMD", 1).features(ECX_SSE3, sse2), LEVEL_SSE3 },
        { "AVX without FMA3", FakeCpu("GenuineIntel", 7).features(avx, sse2).xcr0(7), LEVEL_AVX },
        { "AVX with FMA3", FakeCpu("AuthenticAMD", 7).features(avx | ECX_FMA3, sse2).xcr0(7), LEVEL_AVX_FMA3 },
        { "AVX state not enabled", FakeCpu("GenuineIntel", 7).features(avx | ECX_FMA3, sse2).xcr0(3), LEVEL_SSE3 },
        { "no OSXSAVE", FakeCpu("GenuineIntel", 7).features((avx & ~ECX_OSXSAVE) | ECX_FMA3, sse2).xcr0(7), LEVEL_SSE3 },
    };
    for (const auto &c : cases)
    {
        // 32-bit builds have no SSE3 or AVX members, whatever the processor.
        const level_t level = (!wide_build && (c.level > LEVEL_SSE)) ? LEVEL_SSE : c.level;
        expect_level(detected_table(c.cpu), level, c.what);
    }
}

// The emulator runs name the table their processor model must get.
TEST(OperationTable, LiveTableIsTheExpectedOne)
{
    const char *expected = getenv("URX_DSP_EXPECT_TABLE");
    if (expected == nullptr)
        GTEST_SKIP() << "URX_DSP_EXPECT_TABLE names the expected table on emulated processors";
    level_t level;
    // An unknown name has to end the test here, since level would otherwise be read without a
    // value.
    ASSERT_TRUE(level_by_name(expected, &level)) << "no table named " << expected;
    expect_level(snapshot(), level, expected);
}
