#include <container/lv2/lv2_descriptors.h>

#include <new>

#include <container/lv2/lv2_callbacks.h>
#include <container/lv2/lv2_variants.h>

namespace urx
{
    LV2_Descriptor *lv2_descriptors         = nullptr;
    size_t          lv2_descriptors_count   = 0;

    namespace
    {
        bool build_table()
        {
            LV2_Descriptor *table = new (std::nothrow) LV2_Descriptor[lv2_variants_count];
            if (table == nullptr)
                return false;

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

            lv2_descriptors         = table;
            lv2_descriptors_count   = lv2_variants_count;
            return true;
        }
    }

    void lv2_gen_descriptors()
    {
        // Hosts scan libraries from several threads: the first caller builds,
        // the others wait for it.
        static const bool built = build_table();
        (void) built;
    }

    void lv2_drop_descriptors()
    {
        delete [] lv2_descriptors;
        lv2_descriptors         = nullptr;
        lv2_descriptors_count   = 0;
    }
}
