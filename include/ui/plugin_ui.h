#ifndef URX_UI_PLUGIN_UI_H_
#define URX_UI_PLUGIN_UI_H_

#include <stddef.h>
#include <stdio.h>
#include <core/cvector.h>
#include <metadata/plugin_metadata.h>
#include <metadata/port.h>
#include <ui/resource.h>
#include <ui/theme.h>
#include <ui/ui_port.h>
#include <ui/ui_wrapper.h>
#include <ui/widget.h>
#include <ui/widget_factory.h>
#include <ui/widget_tags.h>

namespace urx
{
    class PortAlias;
    class UISwitchedPort;

    // The editor of one plug-in instance, independent of any toolkit. The
    // adapter drives it: construction, add_port for every UI port, init,
    // build, the factory's root widget is shown, redraw on the toolkit's
    // timer, destroy, deletion. It owns its widgets, its factory and the
    // ports it creates; the adapter owns the UI ports it adds.
    class plugin_ui
    {
        public:
            // The global configuration values, ended by a null id; reached
            // as "ui:<id>" in layouts.
            static const port_t vConfigMetadata[];

        private:
            cvector<IWidget>         widgets;        // creation order; owned
            cvector<IUIPort>         ports;          // host ports; not owned
            cvector<IUIPort>         sorted_ports;   // host ports by id
            cvector<IUIPort>         config_ports;   // owned
            cvector<UISwitchedPort>  switched_ports; // owned
            cvector<PortAlias>       aliases;        // owned as widgets
            cvector<IWidget>         redraw_queue[2];
            Theme                    theme_colors;
            size_t                   queue; // index of the queue taking requests
            const plugin_metadata_t *meta;
            IWidgetFactory          *factory; // owned
            IUIWrapper              *wrapper; // not owned
            const resource_set_t    *resource_set;

        public:
            // UI thread: takes ownership of the factory. Documents come from
            // resources (the builtin set unless a test supplies its own).
            plugin_ui(const plugin_metadata_t *meta, IWidgetFactory *factory,
                      const resource_set_t *resources = &builtin_resource_set);
            virtual ~plugin_ui();

            plugin_ui(const plugin_ui &)            = delete;
            plugin_ui &operator=(const plugin_ui &) = delete;

        public:
            // UI thread: appends a host port, before init and build.
            bool add_port(IUIPort *port);
            // UI thread: stores the wrapper, creates the configuration ports
            // and reads the global configuration file.
            void init(IUIWrapper *wrapper);
            // UI thread: the theme, then the widget tree of the variant's layout.
            void build();
            // UI thread: unbinds every widget and switched port from every
            // port, deletes widgets, factory, switched and configuration
            // ports. Host ports are not deleted.
            void destroy();

            // UI thread: a widget from the factory, registered with addWidget.
            IWidget *createWidget(widget_t kind);
            IWidget *createWidget(const char *tag);
            // UI thread: registers a widget; port aliases also join the alias list.
            IWidget *addWidget(IWidget *widget);

            // UI thread: the widget's draw() at the next redraw().
            bool queue_redraw(IWidget *widget);
            // UI thread (toolkit timer): draws the queued widgets.
            void redraw();

            // UI thread: resolves a name: alias, switched-port template,
            // "ui:" configuration value, then host port; null when none.
            IUIPort *port(const char *name);
            size_t   rebuild_sorted_ports();

            // UI thread: settings files of the host ports; an exported file
            // is replaced whole, as the global configuration file is.
            bool export_settings(const char *path);
            bool import_settings(const char *path);
            // UI thread: the global configuration file.
            bool save_global_config();
            void load_global_config();

            Theme                   &theme() { return theme_colors; }
            const plugin_metadata_t *metadata() const { return meta; }
            IUIWrapper              *getWrapper() { return wrapper; }
            const resource_set_t    *resources() const { return resource_set; }

        protected:
            // The path of the global configuration file, its folders created;
            // false without HOME or when a folder or the path cannot be made.
            bool config_file_path(char *path, size_t size);
            void serialize_ports(FILE *fd, cvector<IUIPort> &list, bool global);
            // Writes the records of list to a temporary file beside the file
            // that path names (through links) and renames it over that file;
            // false, with the file untouched, on any failure and when path
            // names something other than a plain file.
            bool replace_file(const char *path, cvector<IUIPort> &list, bool global);
            void deserialize_ports(FILE *fd, cvector<IUIPort> &list);
            bool apply_changes(const char *key, const char *value, cvector<IUIPort> &list);
            void unbind_owned_listeners();

        public:
            static bool create_directory(const char *path);
    };
}

#endif // URX_UI_PLUGIN_UI_H_
