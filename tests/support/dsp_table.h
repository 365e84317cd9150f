#ifndef URX_TESTS_SUPPORT_DSP_TABLE_H_
#define URX_TESTS_SUPPORT_DSP_TABLE_H_

#include <dsp/cpu.h>
#include <dsp/dsp.h>

#include <stddef.h>
#include <string>

// Test-only control over the operation table: copies of it, the tables that
// each family level builds, and a scoped swap of the live table, so that one
// process can run every family it has and compare them.
namespace dsp_test
{
    using slot_fn = void (*)();

    constexpr size_t SLOT_COUNT = 0
#define URX_DSP_SLOT(ret, name, args) + 1
#include <dsp/slots.def>
#undef URX_DSP_SLOT
        ;

    // The slots in declaration order.
    struct table_t
    {
        slot_fn slot[SLOT_COUNT];
    };

    const char *slot_name(size_t index);
    // Index of a slot by name; SLOT_COUNT when there is none.
    size_t slot_index(const char *name);

    // The live table (dsp::init has run first).
    table_t snapshot();
    // Writes t into the live table.
    void restore(const table_t &t);

    // Tables named after the highest family they hold, in the order the
    // stages build them; each holds the members of the levels before it
    // that it does not replace.
    enum level_t
    {
        LEVEL_NATIVE,       // the portable stage alone
        LEVEL_X86,          // + x86 stage without CMOV
        LEVEL_X86_CMOV,     // + CMOV saturators
        LEVEL_SSE,          // + SSE and SSE2
        LEVEL_SSE3,         // + SSE3
        LEVEL_AVX,          // + AVX
        LEVEL_AVX_FMA3,     // + FMA3
        LEVEL_COUNT
    };

    const char *level_name(level_t level);
    // Level by its name; false when there is none.
    bool level_by_name(const char *name, level_t *level);
    // Options word that the stages receive for the level.
    size_t level_options(level_t level);
    // The table the stages build for the level; built once.
    const table_t &level_table(level_t level);
    // Whether this processor, system and build run the level's members;
    // otherwise why not (for GTEST_SKIP).
    bool host_runs(level_t level, std::string *why);
    // Lowest level whose table holds t's pointer in the slot, that is the
    // level that installed it; LEVEL_COUNT for a pointer of no level.
    level_t slot_owner(const table_t &t, size_t index);

    // The table dsp::init builds for the probe's processor.
    table_t detected_table(const dsp::ICpuProbe &probe);

    // Puts a table into the live table and restores the previous one when
    // it goes out of scope.
    class ScopedTable
    {
        public:
            explicit ScopedTable(level_t level);
            explicit ScopedTable(const table_t &t);
            ~ScopedTable();

            ScopedTable(const ScopedTable &) = delete;
            ScopedTable &operator=(const ScopedTable &) = delete;

        private:
            table_t saved_;
    };
}

#endif // URX_TESTS_SUPPORT_DSP_TABLE_H_
