#ifndef URX_TESTS_UI_GTK2_SUPPORT_GTK2_EDITOR_H_
#define URX_TESTS_UI_GTK2_SUPPORT_GTK2_EDITOR_H_

#include <string>
#include <utility>
#include <vector>
#include <gtk/gtk.h>
#include <metadata/plugin_metadata.h>
#include <ui/gtk2/gtk2_widget.h>
#include <ui/gtk2/gtk2_widget_factory.h>
#include <ui/plugin_ui.h>
#include <ui/resource.h>
#include <ui/support/test_ui_port.h>
#include <ui/ui_wrapper.h>

namespace urx
{
    namespace test
    {
        // The host adapter's side of the editor: remembers the activation
        // calls, in order ("activated", "deactivated").
        class RecordingWrapper: public IUIWrapper
        {
            public:
                std::vector<std::string>    events;

            public:
                virtual void    ui_activated()      { events.push_back("activated"); }
                virtual void    ui_deactivated()    { events.push_back("deactivated"); }
        };

        typedef std::vector<std::pair<const char *, const char *>> attributes_t;

        // An editor with the GTK2 factory, as an adapter drives it: one test
        // UI port per port of the list, the recording wrapper, init and
        // either the variant's layout or only the builtin theme, so that a
        // test can build single widgets.
        class Gtk2Editor
        {
            public:
                Gtk2WidgetFactory          *factory;    // owned by ui
                RecordingWrapper            wrapper;
                std::vector<TestUIPort *>   ports;
                plugin_ui                  *ui;
                GtkWidget                  *window = nullptr;   // from show()

            public:
                // factory: the one to use (owned from here on), or null for a
                // plain Gtk2WidgetFactory.
                Gtk2Editor(const plugin_metadata_t *meta, bool build_layout,
                           const resource_set_t *resources = &builtin_resource_set,
                           Gtk2WidgetFactory *factory = nullptr);
                ~Gtk2Editor();

                Gtk2Editor(const Gtk2Editor &) = delete;
                Gtk2Editor &operator = (const Gtk2Editor &) = delete;

            public:
                TestUIPort     *find(const char *id) const;

                // A widget through the editor, as the layout builder makes
                // one: created, attributes in order, begin(), end(). Null
                // when the factory has no such kind.
                Gtk2Widget     *create(widget_t kind, const attributes_t &attributes = attributes_t());
                // The same with children added between begin() and end().
                Gtk2Widget     *create(widget_t kind, const attributes_t &attributes,
                                       const std::vector<IWidget *> &children);

                // Puts a GTK widget (by default the factory's root widget)
                // into a new toplevel window, shows it and pumps the events.
                GtkWidget      *show(GtkWidget *content = nullptr);
        };
    }
}

#endif // URX_TESTS_UI_GTK2_SUPPORT_GTK2_EDITOR_H_
