/*
 * Captures, swaps and rebuilds the table of dsp function pointers, so that tests can work with one
 * instruction set level at a time. The names, clear_table(), snapshot() and restore() all expand
 * dsp/slots.def, so an index means the same slot in each of them. The live pointers are global
 * state: build() borrows them while an installer runs, and a ScopedTable replaces them until it is
 * destroyed.
 */
#include <support/dsp_table.h>

#include <string.h>

#include "../../src/dsp/installers.h"

namespace dsp_test
{
    namespace
    {
        const char *const slot_names[SLOT_COUNT] = {
#define URX_DSP_SLOT(ret, name, args) #name,
#include <dsp/slots.def>
#undef URX_DSP_SLOT
        };

        const char *const level_names[LEVEL_COUNT] = {
            "native", "x86", "x86_cmov", "sse", "sse3", "avx", "avx_fma3"
        };

        void clear_table()
        {
#define URX_DSP_SLOT(ret, name, args) dsp::name = nullptr;
#include <dsp/slots.def>
#undef URX_DSP_SLOT
        }

        // Runs install into an empty table and returns the result; the live
        // table is left as it was.
        template <class Install>
        table_t build(Install install)
        {
            // The live table must be saved before it is cleared, and the result read before it is
            // restored. Because install starts from null pointers, a slot it does not fill stays
            // null instead of keeping the live function.
            const table_t saved = snapshot();
            clear_table();
            install();
            const table_t built = snapshot();
            restore(saved);
            return built;
        }

        const char *option_name(size_t bit)
        {
            switch (bit)
            {
                case dsp::CPU_OPTION_CMOV:  return "CMOV";
                case dsp::CPU_OPTION_SSE:   return "SSE";
                case dsp::CPU_OPTION_SSE2:  return "SSE2";
                case dsp::CPU_OPTION_SSE3:  return "SSE3";
                case dsp::CPU_OPTION_AVX:   return "AVX";
                case dsp::CPU_OPTION_FMA3:  return "FMA3";
                default:                    return "?";
            }
        }
    }

    const char *slot_name(size_t index)
    {
        return (index < SLOT_COUNT) ? slot_names[index] : nullptr;
    }

    size_t slot_index(const char *name)
    {
        for (size_t i = 0; i < SLOT_COUNT; ++i)
            if (strcmp(slot_names[i], name) == 0)
                return i;
        return SLOT_COUNT;
    }

    table_t snapshot()
    {
        dsp::init();
        table_t t;
        size_t i = 0;
// A function pointer cast to another function pointer type and back is unchanged, so restore()
// recovers the exact pointer stored here.
#define URX_DSP_SLOT(ret, name, args) t.slot[i++] = reinterpret_cast<slot_fn>(dsp::name);
#include <dsp/slots.def>
#undef URX_DSP_SLOT
        return t;
    }

    void restore(const table_t &t)
    {
        size_t i = 0;
#define URX_DSP_SLOT(ret, name, args) dsp::name = reinterpret_cast<decltype(dsp::name)>(t.slot[i++]);
#include <dsp/slots.def>
#undef URX_DSP_SLOT
    }

    const char *level_name(level_t level)
    {
        return (level < LEVEL_COUNT) ? level_names[level] : "none";
    }

    bool level_by_name(const char *name, level_t *level)
    {
        for (size_t i = 0; i < LEVEL_COUNT; ++i)
            if (strcmp(level_names[i], name) == 0)
            {
                *level = level_t(i);
                return true;
            }
        return false;
    }

    size_t level_options(level_t level)
    {
        size_t options = 0;
        // Higher levels fall through to the lower ones, so the sets add up: LEVEL_SSE gives SSE,
        // SSE2, FPU, CMOV and MMX. LEVEL_NATIVE and LEVEL_X86 need no options.
        switch (level)
        {
            case LEVEL_AVX_FMA3:    options |= dsp::CPU_OPTION_FMA3;                            [[fallthrough]];
            case LEVEL_AVX:         options |= dsp::CPU_OPTION_AVX;                             [[fallthrough]];
            case LEVEL_SSE3:        options |= dsp::CPU_OPTION_SSE3;                            [[fallthrough]];
            case LEVEL_SSE:         options |= dsp::CPU_OPTION_SSE | dsp::CPU_OPTION_SSE2;      [[fallthrough]];
            case LEVEL_X86_CMOV:    options |= dsp::CPU_OPTION_FPU | dsp::CPU_OPTION_CMOV | dsp::CPU_OPTION_MMX;
            default:                break;
        }
        return options;
    }

    const table_t &level_table(level_t level)
    {
        // Built for all levels at once on the first call, which swaps the live pointers through
        // build(), so no other thread may be using them then. The level must be below LEVEL_COUNT,
        // as the index is not checked.
        static const struct tables_t
        {
            table_t t[LEVEL_COUNT];

            tables_t()
            {
                t[LEVEL_NATIVE] = build([] { native::dsp_init(); });
                for (size_t i = LEVEL_X86; i < LEVEL_COUNT; ++i)
                {
                    const size_t options = level_options(level_t(i));
                    t[i] = build([options] { dsp::install_table(options); });
                }
            }
        } tables;
        return tables.t[level];
    }

    bool host_runs(level_t level, std::string *why)
    {
#if !defined(__x86_64__)
        if (level >= LEVEL_SSE3)
        {
            *why = std::string("32-bit builds have no ") + level_name(level) + " family";
            return false;
        }
#endif
        const dsp::ICpuProbe &probe = dsp::host_cpu_probe();
        const size_t reported = dsp::detect_options(probe);
        const size_t usable = dsp::enabled_options(reported, probe);
        // Holds what the level needs but cannot use. If AVX is in reported but not in usable, it
        // stays in missing and gets the extra note below.
        const size_t missing = level_options(level) & ~usable;
        if (missing == 0)
            return true;

        *why = std::string("this processor cannot run the ") + level_name(level) + " family:";
        for (size_t bit = 1; bit != 0; bit <<= 1)
            if (missing & bit)
            {
                *why += ' ';
                *why += option_name(bit);
                if (reported & bit)
                    *why += " (state not enabled by the system)";
            }
        return false;
    }

    level_t slot_owner(const table_t &t, size_t index)
    {
        // The lowest matching level wins, so a function shared by LEVEL_SSE and LEVEL_AVX is
        // credited to LEVEL_SSE. LEVEL_COUNT means no level has this pointer, and level_name()
        // shows it as "none".
        for (size_t i = 0; i < LEVEL_COUNT; ++i)
            if (level_table(level_t(i)).slot[index] == t.slot[index])
                return level_t(i);
        return LEVEL_COUNT;
    }

    table_t detected_table(const dsp::ICpuProbe &probe)
    {
        return build([&probe] {
            dsp::install_table(dsp::enabled_options(dsp::detect_options(probe), probe));
        });
    }

    ScopedTable::ScopedTable(level_t level):
        saved_(snapshot())
    {
        // saved_ already holds the previous table here. Nested objects must end in reverse order,
        // or an outer table is put back too early.
        restore(level_table(level));
    }

    ScopedTable::ScopedTable(const table_t &t):
        saved_(snapshot())
    {
        restore(t);
    }

    ScopedTable::~ScopedTable()
    {
        restore(saved_);
    }
}
