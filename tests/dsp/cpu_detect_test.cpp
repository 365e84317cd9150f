/*
 * Checks how processor features are worked out from CPUID and then narrowed to what the operating
 * system allows. detect_options turns the vendor string and feature leaves into option bits, and
 * enabled_options drops the AVX-dependent ones unless XCR0 shows that their registers are
 * preserved. Most tests feed these functions a FakeCpu, which supplies chosen leaves and records
 * which were asked for. A final test runs the same two steps on the real processor and compares
 * the outcome with /proc/cpuinfo.
 */
#include <dsp/cpu.h>
#include <dsp/sse/context.h>

#include <support/dsp_fake_cpu.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <string>

using namespace dsp;
using namespace dsp_test;

namespace
{
    // These two masks are the raw register bits of leaf 1, and LEAF1_ALL holds the option bits
    // they must translate into. A change to one side needs the same change to the other.
    constexpr uint32_t EDX_ALL = EDX_FPU | EDX_CMOV | EDX_MMX | EDX_SSE | EDX_SSE2;
    constexpr uint32_t ECX_ALL = ECX_SSE3 | ECX_SSSE3 | ECX_FMA3 | ECX_SSE4_1 | ECX_SSE4_2 | ECX_AVX;
    constexpr size_t LEAF1_ALL = CPU_OPTION_FPU | CPU_OPTION_CMOV | CPU_OPTION_MMX | CPU_OPTION_SSE | CPU_OPTION_SSE2 |
        CPU_OPTION_SSE3 | CPU_OPTION_SSSE3 | CPU_OPTION_FMA3 | CPU_OPTION_SSE4_1 | CPU_OPTION_SSE4_2 | CPU_OPTION_AVX;

    // Leaf 0x80000001 of an AMD processor: FMA4, SSE4A, and FPU, CMOV, MMX again.
    constexpr cpuid_info_t AMD_EXT = { 0, 0, (1u << 16) | (1u << 6), (1u << 0) | (1u << 15) | (1u << 23) };

    struct DetectCase
    {
        const char *what;
        FakeCpu cpu;
        size_t expected;
    };

    // A known vendor contributes its own bit even when no feature leaf may be read, while an
    // unknown vendor yields 0 whatever its leaves say. CPUID returns the vendor text in the order
    // EBX, EDX, ECX, so reading it as EBX, ECX, EDX gives the scrambled string used here. Bit 5 in
    // the second member of leaf 7 is AVX2 in EBX. The extended leaf counts only for AMD, and only
    // when leaf 0x80000000 reports a maximum that reaches it.
    DetectCase detect_cases[] = {
        { "no CPUID instruction", FakeCpu::without_cpuid(), 0 },
        { "Intel without standard leaves", FakeCpu("GenuineIntel", 0).features(ECX_ALL, EDX_ALL), CPU_OPTION_INTEL },
        { "AMD without standard leaves", FakeCpu("AuthenticAMD", 0).features(ECX_ALL, EDX_ALL), CPU_OPTION_AMD },
        { "unknown vendor", FakeCpu("CentaurHauls", 7).features(ECX_ALL, EDX_ALL), 0 },
        { "vendor string in the wrong register order", FakeCpu("GenuntelineI", 7).features(ECX_ALL, EDX_ALL), 0 },
        { "Intel leaf 1", FakeCpu("GenuineIntel", 1).features(ECX_ALL, EDX_ALL),
          CPU_OPTION_INTEL | LEAF1_ALL },
        { "Intel leaf 7 ignored below max leaf 7", FakeCpu("GenuineIntel", 6).leaf(7, 0, { 0, 1u << 5, 0, 0 }),
          CPU_OPTION_INTEL },
        { "Intel AVX2 from leaf 7", FakeCpu("GenuineIntel", 7).leaf(7, 0, { 0, 1u << 5, 0, 0 }),
          CPU_OPTION_INTEL | CPU_OPTION_AVX2 },
        { "Intel ignores the extended leaf", FakeCpu("GenuineIntel", 1).leaf(0x80000000, 0, { 0x80000001, 0, 0, 0 })
              .leaf(0x80000001, 0, AMD_EXT), CPU_OPTION_INTEL },
        { "AMD extended leaf", FakeCpu("AuthenticAMD", 1).features(ECX_SSE3, EDX_SSE | EDX_SSE2)
              .leaf(0x80000000, 0, { 0x80000001, 0, 0, 0 }).leaf(0x80000001, 0, AMD_EXT),
          CPU_OPTION_AMD | CPU_OPTION_SSE | CPU_OPTION_SSE2 | CPU_OPTION_SSE3 | CPU_OPTION_FMA4 | CPU_OPTION_SSE4A |
          CPU_OPTION_FPU | CPU_OPTION_CMOV | CPU_OPTION_MMX },
        { "AMD extended leaf beyond the highest", FakeCpu("AuthenticAMD", 1)
              .leaf(0x80000000, 0, { 0x80000000, 0, 0, 0 }).leaf(0x80000001, 0, AMD_EXT), CPU_OPTION_AMD },
        { "AMD leaves 1 and 7", FakeCpu("AuthenticAMD", 7).features(ECX_ALL, EDX_ALL).leaf(7, 0, { 0, 1u << 5, 0, 0 }),
          CPU_OPTION_AMD | LEAF1_ALL | CPU_OPTION_AVX2 },
    };
}

TEST(CpuDetect, OptionsFollowTheLeaves)
{
    for (const DetectCase &c : detect_cases)
        EXPECT_EQ(detect_options(c.cpu), c.expected) << c.what;
}

// Asking for a leaf above the reported maximum can return data that belongs to another leaf, so
// the queries themselves are checked here and not just the resulting options.
TEST(CpuDetect, ReadsOnlyTheLeavesItMay)
{
    FakeCpu no_leaves("GenuineIntel", 0);
    detect_options(no_leaves);
    EXPECT_FALSE(no_leaves.asked(1));

    FakeCpu leaf6("AuthenticAMD", 6);
    detect_options(leaf6);
    EXPECT_TRUE(leaf6.asked(1));
    EXPECT_FALSE(leaf6.asked(7));
    // This fake was given no highest extended leaf, so the AMD-only leaf must stay unread.
    EXPECT_FALSE(leaf6.asked(0x80000001));
}

// XCR0 bit 1 stands for SSE state and bit 2 for AVX state, and both are required. Masked with 0x6,
// the value 0x3 leaves 0x2 and 0x5 leaves 0x4, which are refused, while 0x7 and 0xE7 leave 0x6 and
// pass.
TEST(CpuDetect, AvxStateMustBeEnabledByTheSystem)
{
    struct
    {
        const char *what;
        bool osxsave;
        uint64_t xcr0;
        bool kept;
    } cases[] = {
        { "no OSXSAVE", false, 0x7, false },
        { "SSE state only", true, 0x3, false },
        { "AVX state without SSE state", true, 0x5, false },
        { "SSE and AVX state", true, 0x7, true },
        { "more state besides", true, 0xE7, true },
    };
    // FMA3, FMA4 and AVX2 depend on the same register state as AVX, so the four stand or fall
    // together. The bits in others must survive in every case.
    const size_t avx = CPU_OPTION_AVX | CPU_OPTION_FMA3 | CPU_OPTION_AVX2 | CPU_OPTION_FMA4;
    const size_t others = CPU_OPTION_INTEL | CPU_OPTION_SSE | CPU_OPTION_SSE2 | CPU_OPTION_SSE3;
    for (const auto &c : cases)
    {
        FakeCpu cpu("GenuineIntel", 7);
        cpu.features(ECX_ALL | (c.osxsave ? ECX_OSXSAVE : 0), EDX_ALL).xcr0(c.xcr0);
        EXPECT_EQ(enabled_options(avx | others, cpu), c.kept ? (avx | others) : others) << c.what;
        EXPECT_EQ(cpu.xgetbv_calls(), c.osxsave ? 1 : 0) << c.what << ": XGETBV faults without OSXSAVE";
    }

    // Nothing to confirm without AVX-state extensions.
    FakeCpu plain("GenuineIntel", 1);
    EXPECT_EQ(enabled_options(others, plain), others);
    // With no AVX-dependent bit to confirm, the function must return without even querying leaf 1
    // for OSXSAVE.
    EXPECT_FALSE(plain.asked(1));
}

TEST(CpuDetect, MxcsrMaskFromTheFxsaveArea)
{
    // A zero field means the processor does not report a mask, and the architecture then
    // prescribes 0xFFBF, in which the DAZ bit is clear. Nonzero fields are passed through
    // unchanged.
    EXPECT_EQ(sse::read_mxcsr_mask(FakeCpu("GenuineIntel", 1).mxcsr_mask(0)), 0xFFBFu);
    EXPECT_EQ(sse::read_mxcsr_mask(FakeCpu("GenuineIntel", 1).mxcsr_mask(0xFFFF)), 0xFFFFu);
    EXPECT_EQ(sse::read_mxcsr_mask(FakeCpu("GenuineIntel", 1).mxcsr_mask(0x2FFFF)), 0x2FFFFu);
}

#if defined(__i386__)
// On 32-bit x86 the CPUID instruction is detected by whether the ID bit in EFLAGS can be toggled.
// Every x86-64 processor has the instruction, so the test is built for i386 only.
TEST(CpuDetect, EflagsIdBitTogglesOnThisProcessor)
{
    EXPECT_TRUE(cpuid_supported());
    cpuid_info_t r;
    EXPECT_TRUE(cpuid(0, 0, &r));
}
#endif

// The kernel's view of this processor is an independent account of the
// same CPUID bits.
TEST(CpuDetect, HostOptionsMatchTheKernelFlags)
{
    if (getenv("URX_DSP_EXPECT_TABLE") != nullptr)
        GTEST_SKIP() << "under an emulator the kernel describes the host, not the emulated processor";
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line, vendor, flags;
    // The file repeats its lines for each logical processor. Reading stops once both values are
    // known, so they come from the first entries.
    while (std::getline(cpuinfo, line) && (vendor.empty() || flags.empty()))
    {
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test. The + 2 skips the colon and the space after it.
        if ((line.rfind("vendor_id", 0) == 0) && vendor.empty())
            vendor = line.substr(line.find(':') + 2);
        else if ((line.rfind("flags", 0) == 0) && flags.empty())
            flags = " " + line.substr(line.find(':') + 2) + " ";
    }
    if (flags.empty())
        GTEST_SKIP() << "/proc/cpuinfo has no flags line";

    const size_t options = enabled_options(detect_options(), host_cpu_probe());
    EXPECT_EQ((options & CPU_OPTION_INTEL) != 0, vendor == "GenuineIntel");
    EXPECT_EQ((options & CPU_OPTION_AMD) != 0, vendor == "AuthenticAMD");
    // For other vendors detect_options yields no feature bits, so comparing them with the kernel's
    // flags would fail.
    if ((vendor != "GenuineIntel") && (vendor != "AuthenticAMD"))
        return;

    // The kernel lists SSE3 as pni and FMA3 as fma.
    const struct { size_t bit; const char *flag; } features[] = {
        { CPU_OPTION_FPU, "fpu" }, { CPU_OPTION_CMOV, "cmov" }, { CPU_OPTION_MMX, "mmx" },
        { CPU_OPTION_SSE, "sse" }, { CPU_OPTION_SSE2, "sse2" }, { CPU_OPTION_SSE3, "pni" },
        { CPU_OPTION_SSSE3, "ssse3" }, { CPU_OPTION_SSE4_1, "sse4_1" }, { CPU_OPTION_SSE4_2, "sse4_2" },
        { CPU_OPTION_FMA3, "fma" }, { CPU_OPTION_AVX, "avx" }, { CPU_OPTION_AVX2, "avx2" },
    };
    // The flags string was given a space at both ends, so each name is matched as a whole word.
    // Searching for avx therefore does not hit avx2.
    for (const auto &f : features)
        EXPECT_EQ((options & f.bit) != 0, flags.find(std::string(" ") + f.flag + " ") != std::string::npos) << f.flag;
    // These two bits come from the extended leaf, which is read for AMD only.
    if (vendor == "AuthenticAMD")
    {
        EXPECT_EQ((options & CPU_OPTION_SSE4A) != 0, flags.find(" sse4a ") != std::string::npos);
        EXPECT_EQ((options & CPU_OPTION_FMA4) != 0, flags.find(" fma4 ") != std::string::npos);
    }
}
