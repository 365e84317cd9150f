/*
 * Plays the host for an editor: loads the two libraries, opens an editor in a window of its own,
 * and moves data between it and a plug-in. Whatever the editor writes lands in a list through the
 * static callback; deliver() empties that list into the plug-in, and receive() sends messages and
 * output values the other way. Port numbers are not stored but counted from the variant's port
 * list on each call, with the same test for which ports have an index, so these walks have to stay
 * in step with one another.
 */
#include <lv2ui_test_host.h>

#include <dlfcn.h>
#include <string.h>

#include <gtest/gtest.h>

#include <container/lv2/shared/lv2_port_rules.h>
#include <ui/gtk2/support/gui.h>

namespace urx
{
    namespace test
    {
        const LV2_Descriptor *lv2_library_descriptor(uint32_t index)
        {
            // The static runs dlopen once for the process, and a failed load is remembered as
            // well. The library is never closed, so descriptors stay valid until the process ends.
            static void *lib = dlopen(URX_LV2_LIBRARY, RTLD_NOW | RTLD_LOCAL);
            if (lib == nullptr)
                return nullptr;
            LV2_Descriptor_Function entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(lib, "lv2_descriptor"));
            return (entry != nullptr) ? entry(index) : nullptr;
        }

        std::string lv2ui_artefact(const std::string &name)
        {
            g_mkdir_with_parents(URX_LV2UI_ARTEFACT_DIR, 0755);
            return std::string(URX_LV2UI_ARTEFACT_DIR) + "/" + name + ".png";
        }

        LV2UI_DescriptorFunction lv2ui_library_entry()
        {
            static void *lib = dlopen(URX_LV2UI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
            if (lib == nullptr)
                return nullptr;
            return reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(lib, "lv2ui_descriptor"));
        }

        const LV2UI_Descriptor *lv2ui_library_descriptor(const char *uri)
        {
            LV2UI_DescriptorFunction entry = lv2ui_library_entry();
            if (entry == nullptr)
                return nullptr;
            // Indices run from 0 without gaps and the entry point answers null past the last one,
            // which ends the loop.
            for (uint32_t i = 0; ; ++i)
            {
                const LV2UI_Descriptor *d = entry(i);
                if (d == nullptr)
                    return nullptr;
                if (!strcmp(d->URI, uri))
                    return d;
            }
        }

        LV2UITestHost::LV2UITestHost(LV2TestHost *features_of):
            features_of(features_of), descriptor(nullptr), handle(nullptr), window(nullptr), widget(nullptr),
            meta(nullptr), write_back(true)
        {
        }

        LV2UITestHost::~LV2UITestHost()
        {
            cleanup();
        }

        bool LV2UITestHost::instantiate(const LV2UI_Descriptor *d, const plugin_metadata_t *meta,
                                        bool with_write_function)
        {
            // Lets one host open several editors in turn. It also leaves window and widget null,
            // so a failed instantiate below leaves nothing to tear down.
            cleanup();
            descriptor  = d;
            this->meta  = meta;
            write_back  = with_write_function;
            LV2UI_Widget w = nullptr;
            // Passing this as the controller is what lets the static write() find its way back to
            // the object.
            handle      = d->instantiate(d, "http://example.org/ignored", "/nonexistent/bundle/",
                                         (with_write_function) ? write : nullptr, this, &w, features_of->features());
            if (handle == nullptr)
                return false;
            widget      = static_cast<GtkWidget *>(w);
            window      = gtk_window_new(GTK_WINDOW_TOPLEVEL);
            gtk_container_add(GTK_CONTAINER(window), widget);
            return true;
        }

        // The order is hide, pump, clean up the instance, destroy the window: the editor sees its
        // window go while it is still alive. Each pointer is reset afterwards, so a second call,
        // such as the destructor's, does nothing.
        void LV2UITestHost::cleanup()
        {
            if (handle != nullptr)
            {
                // A host takes the editor's widget out before cleanup.
                if (window != nullptr)
                    gtk_widget_hide(window);
                pump_events();
                descriptor->cleanup(handle);
                handle  = nullptr;
            }
            if (window != nullptr)
            {
                gtk_widget_destroy(window);
                window  = nullptr;
                pump_events();
            }
            widget  = nullptr;
        }

        void LV2UITestHost::show()
        {
            gtk_widget_show_all(window);
            pump_events();
        }

        void LV2UITestHost::hide()
        {
            gtk_widget_hide(window);
            pump_events();
        }

        void LV2UITestHost::port_event(uint32_t index, uint32_t size, uint32_t format, const void *buffer)
        {
            descriptor->port_event(handle, index, size, format, buffer);
        }

        void LV2UITestHost::port_value(uint32_t index, float value)
        {
            // Format 0 is LV2's plain float, four bytes long.
            port_event(index, sizeof(value), 0, &value);
        }

        // Ports without an LV2 index are skipped and not counted: with A indexed, B not and C
        // indexed, C has index 1.
        uint32_t LV2UITestHost::index_of(const char *id) const
        {
            uint32_t index = 0;
            for (const port_t *p = meta->ports; p->id != nullptr; ++p)
            {
                if (!lv2_has_port_index(p))
                    continue;
                if (!strcmp(p->id, id))
                    return index;
                ++index;
            }
            ADD_FAILURE() << "no LV2 port " << id;
            return UINT32_MAX;
        }

        // With N indexed ports numbered 0 to N - 1, the message input follows at N and out_ui() at
        // N + 1.
        uint32_t LV2UITestHost::in_ui() const
        {
            uint32_t n = 0;
            for (const port_t *p = meta->ports; p->id != nullptr; ++p)
                if (lv2_has_port_index(p))
                    ++n;
            return n;
        }

        void LV2UITestHost::deliver(LV2TestHost &plugin)
        {
            // Goes in the order of writing, so of several floats for one port the last stands when
            // the plug-in runs.
            for (const lv2ui_write_t &w : writes)
            {
                if (w.index == in_ui())
                {
                    plugin.send_atom(w.atom());
                    continue;
                }
                // A float for the port of that index.
                uint32_t index = 0;
                for (const port_t *p = meta->ports; p->id != nullptr; ++p)
                {
                    if (!lv2_has_port_index(p))
                        continue;
                    // Compares first and counts on afterwards, so at most one port matches; an
                    // index beyond the message input matches none and is dropped.
                    if (index++ == w.index)
                        plugin.buffer(p->id)[0] = w.value();
                }
            }
            writes.clear();
        }

        void LV2UITestHost::receive(LV2TestHost &plugin)
        {
            for (const LV2Message &m : plugin.messages())
                port_event(out_ui(), uint32_t(m.total_size()), plugin.map(LV2_ATOM__eventTransfer), m.atom());
            uint32_t index = 0;
            for (const port_t *p = meta->ports; p->id != nullptr; ++p)
            {
                if (!lv2_has_port_index(p))
                    continue;
                if (((p->role == ROLE_CONTROL) || (p->role == ROLE_METER)) && (p->flags & FLAG_OUTPUT))
                    port_value(index, plugin.buffer(p->id)[0]);
                // Advances for the skipped roles too, or later outputs would arrive under the
                // wrong index.
                ++index;
            }
        }

        void LV2UITestHost::write(LV2UI_Controller controller, uint32_t index, uint32_t size,
                                  uint32_t format, const void *buffer)
        {
            LV2UITestHost *self = static_cast<LV2UITestHost *>(controller);
            lv2ui_write_t w;
            w.index     = index;
            w.format    = format;
            w.size      = size;
            // Rounds up to whole 8-byte words and adds a zeroed one: 4 bytes take 2 words, 16
            // bytes take 3. Even an empty write thus leaves 8 readable bytes for atom() and
            // value().
            w.data.resize((size + 7) / 8 + 1, 0);
            memcpy(w.data.data(), buffer, size);
            self->writes.push_back(w);
        }
    }
}
