#include <container/lv2/lv2_descriptors.h>

#include <new>

#include <container/lv2/lv2_callbacks.h>
#include <container/lv2/lv2_variants.h>

namespace urx
{
    std::atomic<LV2_Descriptor *>   lv2_descriptors(nullptr);
    const size_t                    lv2_descriptors_count = lv2_variants_count;

    namespace
    {
        LV2_Descriptor *build_table()
        {
            LV2_Descriptor *table = new (std::nothrow) LV2_Descriptor[lv2_variants_count];
            if (table == nullptr)
                return nullptr;

            for (size_t i = 0; i < lv2_variants_count; ++i)
            {
                LV2_Descriptor *d   = &table[i];
                d->URI              = lv2_variants[i].uri;
                d->instantiate      = lv2_instantiate;
                d->connect_port     = lv2_connect_port;
                d->activate         = lv2_activate;
                d->run              = lv2_run;
                d->deactivate       = lv2_deactivate;
                d->cleanup          = lv2_cleanup;
                d->extension_data   = lv2_extension_data;
            }
            return table;
        }
    }

    bool lv2_gen_descriptors()
    {
        // Hosts scan libraries from several threads. Each caller that finds
        // no table builds one; the first to publish wins and the others
        // drop theirs, so every caller sees the same table.
        if (lv2_descriptors.load(std::memory_order_acquire) != nullptr)
            return true;
        LV2_Descriptor *table = build_table();
        if (table == nullptr)
            return false;
        LV2_Descriptor *none = nullptr;
        if (!lv2_descriptors.compare_exchange_strong(none, table, std::memory_order_acq_rel))
            delete [] table;
        return true;
    }

    void lv2_drop_descriptors()
    {
        delete [] lv2_descriptors.exchange(nullptr, std::memory_order_acq_rel);
    }
}
