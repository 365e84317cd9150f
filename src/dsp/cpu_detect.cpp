/*
 * Turns CPUID answers into a mask of CPU_OPTION_ bits. detect_options() identifies the vendor,
 * then hands over to the Intel or AMD routine, which share the decoding of the standard leaves;
 * another vendor gets no feature bits. The answers come through an ICpuProbe, so the decoding does
 * not depend on the host. enabled_options() is a separate step that detect_options() does not run:
 * it drops the options whose register state the system does not save.
 */
#include <dsp/cpu.h>

namespace dsp
{
    namespace
    {
        // Vendor strings as the EBX, EDX, ECX images of leaf 0.
        bool is_vendor(const cpuid_info_t &r, uint32_t ebx, uint32_t edx, uint32_t ecx)
        {
            return (r.ebx == ebx) && (r.edx == edx) && (r.ecx == ecx);
        }

        // EDX bits that leaf 1 and the AMD extended leaf 0x80000001 share.
        size_t fpu_cmov_mmx(uint32_t edx)
        {
            size_t options = 0;
            if (edx & (1u << 0))
                options |= CPU_OPTION_FPU;
            if (edx & (1u << 15))
                options |= CPU_OPTION_CMOV;
            if (edx & (1u << 23))
                options |= CPU_OPTION_MMX;
            return options;
        }

        // Leaves 1 and 7, common to both vendors.
        size_t standard_leaves(const ICpuProbe &probe, uint32_t max_leaf)
        {
            size_t       options = 0;
            cpuid_info_t r;
            if (probe.cpuid(1, 0, &r))
            {
                options |= fpu_cmov_mmx(r.edx);
                if (r.edx & (1u << 25))
                    options |= CPU_OPTION_SSE;
                if (r.edx & (1u << 26))
                    options |= CPU_OPTION_SSE2;
                if (r.ecx & (1u << 0))
                    options |= CPU_OPTION_SSE3;
                if (r.ecx & (1u << 9))
                    options |= CPU_OPTION_SSSE3;
                if (r.ecx & (1u << 12))
                    options |= CPU_OPTION_FMA3;
                if (r.ecx & (1u << 19))
                    options |= CPU_OPTION_SSE4_1;
                if (r.ecx & (1u << 20))
                    options |= CPU_OPTION_SSE4_2;
                if (r.ecx & (1u << 28))
                    options |= CPU_OPTION_AVX;
            }
            // This query overwrites r, so the leaf 1 bits must be decoded before it. Leaf 7 is
            // asked for only if the processor reports it, since an out-of-range leaf can return
            // unrelated data.
            if ((max_leaf > 6) && probe.cpuid(7, 0, &r) && (r.ebx & (1u << 5)))
                options |= CPU_OPTION_AVX2;
            return options;
        }
    }

    size_t do_intel_cpuid(const ICpuProbe &probe, uint32_t max_leaf, uint32_t)
    {
        return (max_leaf != 0) ? standard_leaves(probe, max_leaf) : 0;
    }

    size_t do_amd_cpuid(const ICpuProbe &probe, uint32_t max_leaf, uint32_t max_ext_leaf)
    {
        if (max_leaf == 0)
            return 0;
        size_t options = standard_leaves(probe, max_leaf);

        cpuid_info_t r;
        // A failed extended query arrives as 0 and is skipped by the same comparison.
        if ((max_ext_leaf > 0x80000000) && probe.cpuid(0x80000001, 0, &r))
        {
            if (r.ecx & (1u << 16))
                options |= CPU_OPTION_FMA4;
            if (r.ecx & (1u << 6))
                options |= CPU_OPTION_SSE4A;
            options |= fpu_cmov_mmx(r.edx);
        }
        return options;
    }

    size_t detect_options(const ICpuProbe &probe)
    {
        cpuid_info_t r;
        if (!probe.cpuid(0, 0, &r))
            return 0;

        size_t options = 0;
        if (is_vendor(r, 0x756E6547, 0x49656E69, 0x6C65746E)) // "GenuineIntel"
            options |= CPU_OPTION_INTEL;
        else if (is_vendor(r, 0x68747541, 0x69746E65, 0x444D4163)) // "AuthenticAMD"
            options |= CPU_OPTION_AMD;

        // Copied now because the next query reuses r.
        const uint32_t max_leaf = r.eax;
        if (max_leaf == 0)
            return options;

        const uint32_t max_ext_leaf = probe.cpuid(0x80000000, 0, &r) ? r.eax : 0;

        // Equality works because options holds nothing but the vendor bit at this point.
        if (options == CPU_OPTION_INTEL)
            options |= do_intel_cpuid(probe, max_leaf, max_ext_leaf);
        else if (options == CPU_OPTION_AMD)
            options |= do_amd_cpuid(probe, max_leaf, max_ext_leaf);
        return options;
    }

    size_t detect_options()
    {
        return detect_options(host_cpu_probe());
    }

    size_t enabled_options(size_t options, const ICpuProbe &probe)
    {
        if ((options & CPU_OPTIONS_AVX_STATE) == 0)
            return options;

        // AVX instructions fault unless the system saves the SSE and AVX
        // register state (XCR0 bits 1 and 2) on context switches.
        cpuid_info_t r;
        // The order matters: XGETBV is an invalid instruction unless OSXSAVE is set, so the test
        // below reads XCR0 only after this one passes. Both state bits are required; an XCR0 of
        // 0x3 masks to 0x2 and clears the options.
        const bool   osxsave = probe.cpuid(1, 0, &r) && (r.ecx & (1u << 27));
        if ((!osxsave) || ((probe.xgetbv(0) & 0x6) != 0x6))
            options &= ~CPU_OPTIONS_AVX_STATE;
        return options;
    }
}
