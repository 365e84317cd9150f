#ifndef URX_TESTS_CONTAINER_LV2UI_LV2UI_TEST_HOST_H_
#define URX_TESTS_CONTAINER_LV2UI_LV2UI_TEST_HOST_H_

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <lv2_test_host.h>
#include <metadata/plugin_metadata.h>

// An LV2 UI host of our own for the tests, without suil: it instantiates an
// editor through its LV2 UI descriptor with the features of an LV2TestHost
// (so both sides share one URID map), puts the widget into a GtkWindow of
// its own, records what the editor writes and hands port events to it. It
// can stand between an editor and a plug-in instance, as a host does:
// float writes go into the plug-in's port buffers, atom writes into its
// in_ui, and the plug-in's out_ui messages and output values back to the
// editor.

namespace urx
{
    namespace test
    {
        // The plug-in library, loaded once for the process: its descriptor
        // of that index, or null.
        const LV2_Descriptor       *lv2_library_descriptor(uint32_t index);

        // The UI library, loaded once for the process: its entry point.
        LV2UI_DescriptorFunction    lv2ui_library_entry();
        // The library's descriptor with that UI URI, or null.
        const LV2UI_Descriptor     *lv2ui_library_descriptor(const char *uri);

        // Path of a screenshot in the build tree's artefact folder, which
        // is created when missing.
        std::string                 lv2ui_artefact(const std::string &name);

        // One write of the editor.
        struct lv2ui_write_t
        {
            uint32_t                index;
            uint32_t                format;
            std::vector<uint64_t>   data;       // 8-byte aligned copy of the buffer
            uint32_t                size;

            const LV2_Atom         *atom() const    { return reinterpret_cast<const LV2_Atom *>(data.data()); }
            float                   value() const   { return *reinterpret_cast<const float *>(data.data()); }
        };

        class LV2UITestHost
        {
            private:
                LV2TestHost                    *features_of;
                const LV2UI_Descriptor         *descriptor;
                LV2UI_Handle                    handle;
                GtkWidget                      *window;
                GtkWidget                      *widget;
                const plugin_metadata_t        *meta;
                bool                            write_back;     // the host offers a write function

            public:
                std::vector<lv2ui_write_t>      writes;

            public:
                // Features (and URIDs) from that host.
                explicit LV2UITestHost(LV2TestHost *features_of);
                ~LV2UITestHost();

                LV2UITestHost(const LV2UITestHost &) = delete;
                LV2UITestHost &operator = (const LV2UITestHost &) = delete;

            public:
                // The editor of the descriptor for that variant's metadata;
                // false when instantiate returned null.
                bool                instantiate(const LV2UI_Descriptor *d, const plugin_metadata_t *meta,
                                                bool with_write_function = true);
                void                cleanup();
                LV2UI_Handle        instance() const    { return handle; }
                GtkWidget          *root() const        { return widget; }
                GtkWidget          *toplevel() const    { return window; }

                // Maps and unmaps the window, pumping the events.
                void                show();
                void                hide();

                void                port_event(uint32_t index, uint32_t size, uint32_t format, const void *buffer);
                void                port_value(uint32_t index, float value);

                // LV2 indices as the variant's port list gives them.
                uint32_t            index_of(const char *id) const;
                uint32_t            in_ui() const;
                uint32_t            out_ui() const      { return in_ui() + 1; }

                // Host between editor and plug-in: the recorded writes go to
                // the plug-in (and are forgotten); after a run, its messages
                // and its output values go to the editor.
                void                deliver(LV2TestHost &plugin);
                void                receive(LV2TestHost &plugin);

            private:
                static void         write(LV2UI_Controller controller, uint32_t index, uint32_t size,
                                          uint32_t format, const void *buffer);
        };
    }
}

#endif // URX_TESTS_CONTAINER_LV2UI_LV2UI_TEST_HOST_H_
