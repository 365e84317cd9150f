/*
 * Builds the table of LV2 descriptors, one for each entry of lv2_variants in the same order, and
 * shares it through an atomic pointer. All entries have the same callbacks and differ only in the
 * URI, which is what lv2_instantiate() uses to find the variant.
 */
#include <container/lv2/lv2_descriptors.h>

#include <new>

#include <container/descriptor_table.h>
#include <container/lv2/lv2_callbacks.h>
#include <container/lv2/lv2_variants.h>

namespace urx
{
    std::atomic<LV2_Descriptor *> lv2_descriptors(nullptr);
    const size_t                  lv2_descriptors_count = lv2_variants_count;

    namespace
    {
        LV2_Descriptor *build_table()
        {
            LV2_Descriptor *table = new (std::nothrow) LV2_Descriptor[lv2_variants_count];
            if (table == nullptr)
                return nullptr;

            for (size_t i = 0; i < lv2_variants_count; ++i)
            {
                LV2_Descriptor *d = &table[i];
                // The string is borrowed from lv2_variants, so free_table() releases the array and
                // nothing else.
                d->URI            = lv2_variants[i].uri;
                d->instantiate    = lv2_instantiate;
                d->connect_port   = lv2_connect_port;
                d->activate       = lv2_activate;
                d->run            = lv2_run;
                d->deactivate     = lv2_deactivate;
                d->cleanup        = lv2_cleanup;
                d->extension_data = lv2_extension_data;
            }
            return table;
        }

        void free_table(LV2_Descriptor *table)
        {
            delete[] table;
        }
    }

    // False means that there is no table, for example after a failed allocation; lv2_descriptors
    // must not be indexed then.
    bool lv2_gen_descriptors()
    {
        return publish_descriptor_table(lv2_descriptors, build_table, free_table) != nullptr;
    }

    void lv2_drop_descriptors()
    {
        drop_descriptor_table(lv2_descriptors, free_table);
    }
}
