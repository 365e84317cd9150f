#ifndef URX_BENCH_FAMILY_RUN_H_
#define URX_BENCH_FAMILY_RUN_H_

#include <benchmark/benchmark.h>

#include <string>

// The benchmarks that time the implementation families directly run a
// family only on a processor that has its instruction set. A family record
// has a `name` and an `available` test.
namespace family_run
{
    inline bool always() { return true; }
    inline bool has_sse2() { return __builtin_cpu_supports("sse2"); }

    // Labels the run with the family's name; false, with the run skipped,
    // when the processor lacks the family's instruction set.
    template <class Family>
    bool usable(benchmark::State &state, const Family &fam)
    {
        state.SetLabel(fam.name);
        if (fam.available())
            return true;
        state.SkipWithError((std::string("processor lacks ") + fam.name).c_str());
        return false;
    }
}

#endif // URX_BENCH_FAMILY_RUN_H_
