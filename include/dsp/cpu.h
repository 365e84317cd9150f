#ifndef URX_DSP_CPU_H_
#define URX_DSP_CPU_H_

#include <stddef.h>
#include <stdint.h>

// Processor detection for the operation table: which instruction-set
// extensions the processor reports, and which of them the operating system
// lets a program use.

// Register images after one CPUID instruction.
struct cpuid_info_t
{
        uint32_t eax;
        uint32_t ebx;
        uint32_t ecx;
        uint32_t edx;
};

// Any thread: runs CPUID with EAX = leaf, ECX = subleaf. 32-bit builds
// return false without touching info when the processor has no CPUID.
bool cpuid(uint32_t leaf, uint32_t subleaf, cpuid_info_t *info);

#if defined(__i386__)
// Any thread: true when bit 21 (ID) of EFLAGS can be toggled; EFLAGS are
// restored afterwards.
bool cpuid_supported();
#endif

namespace dsp
{
    // Bits of the processor options word.
    enum cpu_option_t : size_t
    {
        CPU_OPTION_INTEL  = 0x1,
        CPU_OPTION_AMD    = 0x2,
        CPU_OPTION_FPU    = 0x4,
        CPU_OPTION_CMOV   = 0x8,
        CPU_OPTION_MMX    = 0x10,
        CPU_OPTION_SSE    = 0x20,
        CPU_OPTION_SSE2   = 0x40,
        CPU_OPTION_SSE3   = 0x80,
        CPU_OPTION_SSSE3  = 0x100,
        CPU_OPTION_SSE4_1 = 0x200,
        CPU_OPTION_SSE4_2 = 0x400,
        CPU_OPTION_SSE4A  = 0x800,
        CPU_OPTION_FMA3   = 0x1000,
        CPU_OPTION_FMA4   = 0x2000,
        CPU_OPTION_AVX    = 0x4000,
        CPU_OPTION_AVX2   = 0x8000
    };

    // Extensions whose registers live in the AVX (YMM) state: usable only
    // when the operating system saves that state.
    constexpr size_t CPU_OPTIONS_AVX_STATE =
        CPU_OPTION_AVX | CPU_OPTION_AVX2 | CPU_OPTION_FMA3 | CPU_OPTION_FMA4;

    // What detection asks the processor. The host probe executes the
    // instructions; tests substitute recorded answers.
    class ICpuProbe
    {
        public:
            // CPUID with EAX = leaf, ECX = subleaf; false when there is none.
            virtual bool cpuid(uint32_t leaf, uint32_t subleaf, cpuid_info_t *info) const = 0;
            // XGETBV of an extended control register; asked only after
            // CPUID reported OSXSAVE.
            virtual uint64_t xgetbv(uint32_t index) const = 0;
            // FXSAVE into a zeroed, 16-byte-aligned area of 512 bytes.
            virtual void fxsave(void *area) const = 0;

        protected:
            ~ICpuProbe() = default;
    };

    // Any thread: the probe that asks this processor.
    const ICpuProbe &host_cpu_probe();

    // Any thread: the options word of this processor (0 without CPUID).
    size_t detect_options();
    // Any thread: the options word from the probe's answers.
    size_t detect_options(const ICpuProbe &probe);
    // Feature bits of one vendor, from the leaves below the given maxima.
    size_t do_intel_cpuid(const ICpuProbe &probe, uint32_t max_leaf, uint32_t max_ext_leaf);
    size_t do_amd_cpuid(const ICpuProbe &probe, uint32_t max_leaf, uint32_t max_ext_leaf);

    // Any thread: options with the AVX-state extensions removed unless the
    // operating system enabled that state (OSXSAVE and XCR0 bits 1 and 2).
    size_t enabled_options(size_t options, const ICpuProbe &probe);
}

#endif // URX_DSP_CPU_H_
