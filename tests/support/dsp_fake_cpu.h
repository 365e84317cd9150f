/*
 * Answers CPU detection queries from values chosen by a test, so the result does not depend on the
 * machine that runs it. A test builds a FakeCpu, chains setters that return the same object, and
 * hands it over as a dsp::ICpuProbe, whose const queries then read the recorded values. The CPUID
 * and XGETBV queries also leave a trace in mutable members, which the test can read afterwards to
 * see what detection asked for.
 */
#ifndef URX_TESTS_SUPPORT_DSP_FAKE_CPU_H_
#define URX_TESTS_SUPPORT_DSP_FAKE_CPU_H_

#include <dsp/cpu.h>

#include <map>
#include <set>
#include <string.h>
#include <utility>

// A processor made of recorded answers, for detection paths that no real or
// emulated processor takes: no CPUID, unknown vendors, AVX that the system
// did not enable, an FXSAVE area without an MXCSR mask.
namespace dsp_test
{
    class FakeCpu final: public dsp::ICpuProbe
    {
        public:
            // Leaf 0 with the vendor string (12 characters) and the highest
            // standard leaf.
            FakeCpu(const char *vendor, uint32_t max_leaf)
            {
                cpuid_info_t r = { max_leaf, 0, 0, 0 };
                // CPUID leaf 0 returns the vendor text in the order EBX, EDX, ECX: "ABCDEFGHIJKL"
                // puts ABCD in ebx, EFGH in edx and IJKL in ecx. Twelve bytes are read and no
                // terminator is needed.
                memcpy(&r.ebx, vendor, 4);
                memcpy(&r.edx, vendor + 4, 4);
                memcpy(&r.ecx, vendor + 8, 4);
                leaves_[{0, 0}] = r;
            }

            // A processor without the CPUID instruction.
            static FakeCpu without_cpuid()
            {
                FakeCpu cpu("            ", 0);
                cpu.has_cpuid_ = false;
                return cpu;
            }

            FakeCpu &leaf(uint32_t leaf, uint32_t subleaf, cpuid_info_t r)
            {
                leaves_[{leaf, subleaf}] = r;
                return *this;
            }

            // Leaf 1 feature words.
            FakeCpu &features(uint32_t ecx, uint32_t edx)
            {
                // Replaces the whole of leaf 1, so a second call drops the bits of the first
                // instead of adding to them.
                return leaf(1, 0, { 0, 0, ecx, edx });
            }

            FakeCpu &xcr0(uint64_t value)
            {
                xcr0_ = value;
                return *this;
            }

            FakeCpu &mxcsr_mask(uint32_t value)
            {
                mxcsr_mask_ = value;
                return *this;
            }

            bool cpuid(uint32_t leaf, uint32_t subleaf, cpuid_info_t *info) const override
            {
                if (!has_cpuid_)
                    return false;
                asked_.insert(leaf);
                // A leaf that was not recorded reads as zeros and still counts as a successful
                // query.
                const auto it = leaves_.find({leaf, subleaf});
                *info = (it != leaves_.end()) ? it->second : cpuid_info_t{ 0, 0, 0, 0 };
                return true;
            }

            uint64_t xgetbv(uint32_t) const override
            {
                ++xgetbv_calls_;
                return xcr0_;
            }

            void fxsave(void *area) const override
            {
                // Writes just the four bytes at offset 28, where FXSAVE keeps the MXCSR mask, so
                // area must hold at least 32 bytes and the rest keeps its contents.
                memcpy(static_cast<uint8_t *>(area) + 28, &mxcsr_mask_, sizeof(mxcsr_mask_));
            }

            bool asked(uint32_t leaf) const         { return asked_.count(leaf) != 0; }
            int xgetbv_calls() const                { return xgetbv_calls_; }

        private:
            std::map<std::pair<uint32_t, uint32_t>, cpuid_info_t> leaves_;
            bool has_cpuid_ = true;
            uint64_t xcr0_ = 0;
            uint32_t mxcsr_mask_ = 0;
            mutable std::set<uint32_t> asked_;
            mutable int xgetbv_calls_ = 0;
    };

    // Leaf 1 bits.
    constexpr uint32_t EDX_FPU     = 1u << 0;
    constexpr uint32_t EDX_CMOV    = 1u << 15;
    constexpr uint32_t EDX_MMX     = 1u << 23;
    constexpr uint32_t EDX_SSE     = 1u << 25;
    constexpr uint32_t EDX_SSE2    = 1u << 26;
    constexpr uint32_t ECX_SSE3    = 1u << 0;
    constexpr uint32_t ECX_SSSE3   = 1u << 9;
    constexpr uint32_t ECX_FMA3    = 1u << 12;
    constexpr uint32_t ECX_SSE4_1  = 1u << 19;
    constexpr uint32_t ECX_SSE4_2  = 1u << 20;
    constexpr uint32_t ECX_OSXSAVE = 1u << 27;
    constexpr uint32_t ECX_AVX     = 1u << 28;
}

#endif // URX_TESTS_SUPPORT_DSP_FAKE_CPU_H_
