/*
 * The functions that a LADSPA host calls through a descriptor. ladspa_instantiate() checks the
 * rate, creates the plug-in and wraps it; the pointer it returns is the handle that the others
 * cast back to LADSPAWrapper without a check. ladspa_cleanup() deletes that wrapper, so the handle
 * is dead afterwards.
 */
#include <container/ladspa/ladspa_callbacks.h>

#include <new>
#include <stdio.h>

#include <container/ladspa/ladspa_variants.h>
#include <container/ladspa/ladspa_wrapper.h>
#include <dsp/dsp.h>

namespace urx
{
    namespace
    {
        // Both limits are themselves accepted: 1 and 192000 pass, 0 and 192001 are refused.
        constexpr unsigned long MIN_SAMPLE_RATE = 1;
        constexpr unsigned long MAX_SAMPLE_RATE = 192000;
    }

    LADSPA_Handle ladspa_instantiate(const LADSPA_Descriptor *descriptor, unsigned long sample_rate)
    {
        if (sample_rate > MAX_SAMPLE_RATE)
        {
            fprintf(stderr, "[ERR] Unsupported sample rate: %ld, maximum supportes sample rate is %ld\n",
                    long(sample_rate), long(MAX_SAMPLE_RATE));
            return nullptr;
        }
        if (sample_rate < MIN_SAMPLE_RATE)
        {
            fprintf(stderr, "[ERR] Unsupported sample rate: %ld, minimum supported sample rate is %ld\n",
                    long(sample_rate), long(MIN_SAMPLE_RATE));
            return nullptr;
        }

        dsp::init();

        // The ID and label that ladspa_make_descriptor() wrote select the variant. A null
        // descriptor ends in the same error as an unknown one.
        plugin_t *plugin = (descriptor != nullptr) ?
            ladspa_create_variant(descriptor->UniqueID, descriptor->Label) :
            nullptr;
        if (plugin == nullptr)
        {
            fprintf(stderr, "[ERR] No plug-in for LADSPA ID %lu and label %s\n",
                    (descriptor != nullptr) ? descriptor->UniqueID : 0UL,
                    ((descriptor != nullptr) && (descriptor->Label != nullptr)) ? descriptor->Label : "(none)");
            return nullptr;
        }

        // From here on descriptor is not null, since a null one gave no plug-in and returned
        // above. The messages below rely on that.
        LADSPAWrapper *wrapper = new (std::nothrow) LADSPAWrapper(plugin);
        if (wrapper == nullptr)
        {
            // There is no wrapper to take the plug-in over, so it is released here.
            plugin->destroy();
            delete plugin;
            fprintf(stderr, "[ERR] Not enough memory for a LADSPA instance of %s\n", descriptor->Label);
            return nullptr;
        }
        // The rate was checked above, so the conversion to long loses nothing.
        if (!wrapper->init(long(sample_rate)))
        {
            delete wrapper;
            fprintf(stderr, "[ERR] Not enough memory for a LADSPA instance of %s\n", descriptor->Label);
            return nullptr;
        }
        return wrapper;
    }

    void ladspa_connect_port(LADSPA_Handle instance, unsigned long port, LADSPA_Data *data)
    {
        static_cast<LADSPAWrapper *>(instance)->connect(port, data);
    }

    void ladspa_activate(LADSPA_Handle instance)
    {
        static_cast<LADSPAWrapper *>(instance)->activate();
    }

    void ladspa_run(LADSPA_Handle instance, unsigned long samples)
    {
        static_cast<LADSPAWrapper *>(instance)->run(samples);
    }

    void ladspa_deactivate(LADSPA_Handle instance)
    {
        static_cast<LADSPAWrapper *>(instance)->deactivate();
    }

    void ladspa_cleanup(LADSPA_Handle instance)
    {
        delete static_cast<LADSPAWrapper *>(instance);
    }
}
