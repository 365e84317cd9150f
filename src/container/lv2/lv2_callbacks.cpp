/*
 * Implements the C functions that an LV2 host calls and forwards them to the wrapper behind the
 * instance handle. lv2_instantiate() checks the sample rate, finds the variant by URI, and builds
 * the plug-in, the extensions and the wrapper in that order; the returned handle is the wrapper
 * pointer that the instance calls cast back. State, worker and inline display functions are
 * reached through static tables that the host asks for by URI.
 */
#include <container/lv2/lv2_callbacks.h>

#include <new>
#include <stdio.h>
#include <string.h>

#include <container/lv2/lv2_executor.h>
#include <container/lv2/lv2_variants.h>
#include <container/lv2/lv2_wrapper.h>
#include <dsp/dsp.h>

namespace urx
{
    namespace
    {
        constexpr long MIN_SAMPLE_RATE = 1;
        constexpr long MAX_SAMPLE_RATE = 192000;

        const LV2_State_Interface state_interface = {
            lv2_save_state,
            lv2_restore_state
        };

        const LV2_Worker_Interface worker_interface = {
            lv2_work,
            lv2_work_response,
            lv2_end_run
        };

        const LV2_Inline_Display_Interface inline_display_interface = {
            lv2_render_inline_display
        };

        // Valid only for a handle that lv2_instantiate() returned and lv2_cleanup() has not yet
        // deleted.
        inline LV2Wrapper *wrapper_of(LV2_Handle instance)
        {
            return static_cast<LV2Wrapper *>(instance);
        }
    }

    // Accepts rates from 1 to 192000, both included. Each failure returns null, which tells the
    // host that there is no instance to clean up.
    LV2_Handle lv2_instantiate(const LV2_Descriptor *descriptor, double sample_rate,
                               const char *, const LV2_Feature * const *features)
    {
        // Written so that a rate that is not a number is refused too: it
        // would make the pacing period undefined.
        if (!(sample_rate <= double(MAX_SAMPLE_RATE)))
        {
            fprintf(stderr, "[ERR] Unsupported sample rate: %f, maximum supported sample rate is %ld\n",
                    float(sample_rate), MAX_SAMPLE_RATE);
            return nullptr;
        }
        // Below one sample per second the rate truncates to 0 or converts
        // out of range.
        if (!(sample_rate >= double(MIN_SAMPLE_RATE)))
        {
            fprintf(stderr, "[ERR] Unsupported sample rate: %f, minimum supported sample rate is %ld\n",
                    float(sample_rate), MIN_SAMPLE_RATE);
            return nullptr;
        }

        // Runs for each instance, before the factory creates a plug-in that may use the DSP code.
        dsp::init();

        // A null descriptor is passed on as a null URI.
        const lv2_variant_t *variant = lv2_find_variant((descriptor != nullptr) ? descriptor->URI : nullptr);
        if (variant == nullptr)
            return nullptr;

        plugin_t *plugin = variant->factory->create();
        if (plugin == nullptr)
            return nullptr;

        LV2Extensions *ext = new (std::nothrow) LV2Extensions(features, variant->uri, nullptr, nullptr);
        if (ext == nullptr)
        {
            delete plugin;
            return nullptr;
        }

        LV2Wrapper *wrapper = new (std::nothrow) LV2Wrapper(plugin, ext);
        if (wrapper == nullptr)
        {
            // No wrapper took the two objects over, so they are freed here by hand.
            delete ext;
            delete plugin;
            return nullptr;
        }
        if (!wrapper->init(float(sample_rate)))
        {
            fprintf(stderr, "[ERR] Not enough memory to instantiate %s\n", variant->uri);
            // Once the wrapper exists, a failure deletes it alone and no longer touches plugin or
            // ext directly.
            delete wrapper;
            return nullptr;
        }
        return wrapper;
    }

    void lv2_connect_port(LV2_Handle instance, uint32_t port, void *data)
    {
        wrapper_of(instance)->connect(port, data);
    }

    void lv2_activate(LV2_Handle instance)
    {
        wrapper_of(instance)->activate();
    }

    void lv2_run(LV2_Handle instance, uint32_t samples)
    {
        wrapper_of(instance)->run(samples);
    }

    void lv2_deactivate(LV2_Handle instance)
    {
        wrapper_of(instance)->deactivate();
    }

    // destroy() comes first because it needs a live wrapper. The handle is dangling afterwards.
    void lv2_cleanup(LV2_Handle instance)
    {
        LV2Wrapper *wrapper = wrapper_of(instance);
        wrapper->destroy();
        delete wrapper;
    }

    // The tables are static, so the host may keep the pointer while the library is loaded. Null
    // tells it that the extension is not supported.
    const void *lv2_extension_data(const char *uri)
    {
        if (uri == nullptr)
            return nullptr;
        if (!strcmp(uri, LV2_STATE__interface))
            return &state_interface;
        if (!strcmp(uri, LV2_WORKER__interface))
            return &worker_interface;
        if (!strcmp(uri, LV2_INLINEDISPLAY__interface))
            return &inline_display_interface;
        return nullptr;
    }

    LV2_State_Status lv2_save_state(LV2_Handle instance, LV2_State_Store_Function store,
                                    LV2_State_Handle handle, uint32_t, const LV2_Feature * const *)
    {
        return wrapper_of(instance)->save_state(store, handle);
    }

    LV2_State_Status lv2_restore_state(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                                       LV2_State_Handle handle, uint32_t, const LV2_Feature * const *)
    {
        return wrapper_of(instance)->restore_state(retrieve, handle);
    }

    // The message itself names the task, so the instance is not needed. Success is returned even
    // for a message that LV2Executor::work() ignores.
    LV2_Worker_Status lv2_work(LV2_Handle, LV2_Worker_Respond_Function, LV2_Worker_Respond_Handle,
                               uint32_t size, const void *data)
    {
        LV2Executor::work(data, size);
        return LV2_WORKER_SUCCESS;
    }

    // lv2_work() never calls the respond function, so there is no result to apply here or in
    // lv2_end_run().
    LV2_Worker_Status lv2_work_response(LV2_Handle, uint32_t, const void *)
    {
        return LV2_WORKER_SUCCESS;
    }

    LV2_Worker_Status lv2_end_run(LV2_Handle)
    {
        return LV2_WORKER_SUCCESS;
    }

    LV2_Inline_Display_Image_Surface *lv2_render_inline_display(LV2_Handle instance, uint32_t width, uint32_t height)
    {
        return wrapper_of(instance)->render_inline_display(width, height);
    }
}
