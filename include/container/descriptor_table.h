#ifndef URX_CONTAINER_DESCRIPTOR_TABLE_H_
#define URX_CONTAINER_DESCRIPTOR_TABLE_H_

#include <atomic>

// How a plug-in library publishes its descriptor table: built on the host's
// first call, freed at unload, and built again when a host asks after that
// while the library stays mapped. Hosts scan libraries from several threads:
// each caller that finds no table builds one, the first to publish wins and
// the others free theirs, so every caller sees the same table, without a
// lock.

namespace urx
{
    // Any thread: the published table, built with build() (null when memory
    // runs out) unless one exists; null when building failed. free_table()
    // frees a table that lost the race.
    template <class D, class Build, class Free>
    D *publish_descriptor_table(std::atomic<D *> &table, Build build, Free free_table)
    {
        D *current = table.load(std::memory_order_acquire);
        if (current != nullptr)
            return current;

        D *built = build();
        if (built == nullptr)
            return nullptr;
        if (table.compare_exchange_strong(current, built, std::memory_order_acq_rel))
            return built;
        free_table(built);
        return current;
    }

    // Library unload: takes the table out of publication and frees it;
    // harmless without one.
    template <class D, class Free>
    void drop_descriptor_table(std::atomic<D *> &table, Free free_table)
    {
        D *current = table.exchange(nullptr, std::memory_order_acq_rel);
        if (current != nullptr)
            free_table(current);
    }
}

#endif // URX_CONTAINER_DESCRIPTOR_TABLE_H_
