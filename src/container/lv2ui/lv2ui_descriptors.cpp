/*
 * Builds the table of LV2 UI descriptors on first demand and shares it through an atomic pointer.
 * Row i belongs to variant i, and all rows use the same callbacks, which tell the variants apart
 * by the URI. Dropping the table ends the life of every descriptor pointer handed out from it.
 */
#include <container/lv2ui/lv2ui_descriptors.h>

#include <new>

#include <container/lv2ui/lv2ui_callbacks.h>
#include <container/lv2ui/lv2ui_variants.h>

namespace urx
{
    std::atomic<LV2UI_Descriptor *> lv2ui_descriptors(nullptr);
    const size_t                    lv2ui_descriptors_count = lv2ui_variants_count;

    namespace
    {
        LV2UI_Descriptor *build_table()
        {
            // Filled completely before the caller publishes it, so no other thread can meet a
            // half-written row.
            LV2UI_Descriptor *table = new (std::nothrow) LV2UI_Descriptor[lv2ui_variants_count];
            if (table == nullptr)
                return nullptr;

            for (size_t i = 0; i < lv2ui_variants_count; ++i)
            {
                LV2UI_Descriptor *d = &table[i];
                d->URI              = lv2ui_variants[i].uri;
                d->instantiate      = lv2ui_instantiate;
                d->cleanup          = lv2ui_cleanup;
                d->port_event       = lv2ui_port_event;
                d->extension_data   = lv2ui_extension_data;
            }
            return table;
        }
    }

    bool lv2ui_gen_descriptors()
    {
        // The first caller to publish wins; the others drop their table, so
        // every caller sees the same one.
        if (lv2ui_descriptors.load(std::memory_order_acquire) != nullptr)
            return true;
        LV2UI_Descriptor *table = build_table();
        if (table == nullptr)
            return false;
        LV2UI_Descriptor *none = nullptr;
        // The release half makes the filled rows visible to threads that load the pointer with
        // acquire.
        if (!lv2ui_descriptors.compare_exchange_strong(none, table, std::memory_order_acq_rel))
            delete[] table;
        return true;
    }

    void lv2ui_drop_descriptors()
    {
        // Swapping in null first means a second drop deletes null, which does nothing.
        delete[] lv2ui_descriptors.exchange(nullptr, std::memory_order_acq_rel);
    }
}
