/*
 * Queries the processor itself through inline assembly and the compiler's CPUID macro.
 * HostCpuProbe puts these instructions behind the ICpuProbe interface, and host_cpu_probe()
 * returns the one shared instance.
 */
#include <dsp/cpu.h>

#include <cpuid.h>

#if defined(__i386__)
bool cpuid_supported()
{
    // CPUID exists if bit 21 of EFLAGS can be changed. The code flips it, reads the flags back and
    // restores the original value.
    uint32_t before, after;
    __asm__ __volatile__(
        "pushfl\n\t"
        "popl   %0\n\t"
        "movl   %0, %1\n\t"
        "xorl   $0x200000, %1\n\t"
        "pushl  %1\n\t"
        "popfl\n\t"
        "pushfl\n\t"
        "popl   %1\n\t"
        "pushl  %0\n\t"
        "popfl\n\t"
        : "=&r"(before), "=&r"(after)
        :
        : "cc");
    return ((before ^ after) & 0x200000) != 0;
}
#endif

bool cpuid(uint32_t leaf, uint32_t subleaf, cpuid_info_t *info)
{
#if defined(__i386__)
    if (!cpuid_supported())
        return false;
#endif
    uint32_t a, b, c, d;
    __cpuid_count(leaf, subleaf, a, b, c, d);
    info->eax = a;
    info->ebx = b;
    info->ecx = c;
    info->edx = d;
    return true;
}

namespace dsp
{
    namespace
    {
        class HostCpuProbe final: public ICpuProbe
        {
            public:
                bool cpuid(uint32_t leaf, uint32_t subleaf, cpuid_info_t *info) const override
                {
                    // The leading :: selects the global function; without it the method would call
                    // itself.
                    return ::cpuid(leaf, subleaf, info);
                }

                uint64_t xgetbv(uint32_t index) const override
                {
                    uint32_t lo, hi;
                    __asm__ __volatile__("xgetbv"
                                         : "=a"(lo), "=d"(hi)
                                         : "c"(index));
                    return (uint64_t(hi) << 32) | lo;
                }

                void fxsave(void *area) const override
                {
                    // FXSAVE needs a 16-byte aligned area. The array cast tells the compiler that
                    // all 512 bytes are written.
                    __asm__ __volatile__("fxsave %0"
                                         : "=m"(*static_cast<uint8_t(*)[512]>(area)));
                }
        };
    }

    const ICpuProbe &host_cpu_probe()
    {
        static const HostCpuProbe probe;
        return probe;
    }
}
