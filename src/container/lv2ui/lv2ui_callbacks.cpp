/*
 * Implements the C callbacks through which an LV2 host creates, feeds and closes an editor.
 * Instantiation finds the variant by descriptor URI, then builds the widget factory, the UI, the
 * host extensions and the wrapper, which becomes the handle the other callbacks receive. Each step
 * hands ownership on to the next object, so a failure deletes only the outermost ones built so
 * far. Cleanup calls the wrapper's destroy() before deleting it.
 */
#include <container/lv2ui/lv2ui_callbacks.h>

#include <new>
#include <stdio.h>

#include <container/lv2ui/lv2ui_variants.h>
#include <container/lv2ui/lv2ui_wrapper.h>
#include <dsp/dsp.h>
#include <ui/gtk2/gtk2_widget_factory.h>

namespace urx
{
    namespace
    {
        inline LV2UIWrapper *wrapper_of(LV2UI_Handle handle)
        {
            return static_cast<LV2UIWrapper *>(handle);
        }
    }

    LV2UI_Handle lv2ui_instantiate(const LV2UI_Descriptor *descriptor, const char *,
                                   const char *bundle_path, LV2UI_Write_Function write_function,
                                   LV2UI_Controller controller, LV2UI_Widget *widget,
                                   const LV2_Feature * const *features)
    {
        // The pairing in the table decides which plug-in the editor talks to,
        // not the host's plug-in URI.
        const lv2ui_variant_t *variant = lv2ui_find_variant((descriptor != nullptr) ? descriptor->URI : nullptr);
        if (variant == nullptr)
            return nullptr;

        dsp::init();

        Gtk2WidgetFactory *factory = new (std::nothrow) Gtk2WidgetFactory(bundle_path);
        if (factory == nullptr)
            return nullptr;
        // Once this succeeds, the failure paths delete ui and leave factory alone, since ui is
        // then treated as its owner.
        plugin_ui *ui = new (std::nothrow) plugin_ui(variant->metadata, factory);
        if (ui == nullptr)
        {
            delete factory;
            return nullptr;
        }
        LV2Extensions *ext = new (std::nothrow) LV2Extensions(features, variant->plugin_uri, controller, write_function);
        if (ext == nullptr)
        {
            delete ui;
            return nullptr;
        }
        // From here the wrapper answers for both ui and ext; deleting either beside it would free
        // it twice.
        LV2UIWrapper *wrapper = new (std::nothrow) LV2UIWrapper(ui, ext);
        if (wrapper == nullptr)
        {
            delete ext;
            delete ui;
            return nullptr;
        }

        if (!wrapper->init())
        {
            fprintf(stderr, "[ERR] Not enough memory to instantiate %s\n", variant->uri);
            delete wrapper;
            return nullptr;
        }

        // Asked for only after init() has succeeded. Without a root widget the host would have
        // nothing to embed, so instantiation fails.
        void *root = factory->root_widget();
        if (root == nullptr)
        {
            fprintf(stderr, "[ERR] The editor of %s built no window\n", variant->uri);
            delete wrapper;
            return nullptr;
        }
        // Written only on success, so after a failure the host's variable is untouched.
        if (widget != nullptr)
            *widget = root;
        return wrapper;
    }

    void lv2ui_cleanup(LV2UI_Handle handle)
    {
        LV2UIWrapper *wrapper = wrapper_of(handle);
        if (wrapper == nullptr)
            return;
        wrapper->destroy();
        delete wrapper;
    }

    void lv2ui_port_event(LV2UI_Handle handle, uint32_t port_index, uint32_t buffer_size,
                          uint32_t format, const void *buffer)
    {
        LV2UIWrapper *wrapper = wrapper_of(handle);
        if (wrapper != nullptr)
            wrapper->port_event(port_index, buffer_size, format, buffer);
    }

    // Null tells the host that the requested extension isn't supported, whichever URI it asks for.
    const void *lv2ui_extension_data(const char *)
    {
        return nullptr;
    }
}
