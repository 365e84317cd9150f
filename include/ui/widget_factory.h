#ifndef URX_UI_WIDGET_FACTORY_H_
#define URX_UI_WIDGET_FACTORY_H_

#include <ui/widget_tags.h>

namespace urx
{
    class IWidget;
    class plugin_ui;

    // Turns layout tags into widgets. This base creates the toolkit-
    // independent kinds (graph objects and port aliases); a toolkit creates
    // its own kinds and passes the others here.
    class IWidgetFactory
    {
        protected:
            char *path; // own copy of the resource path

        public:
            explicit IWidgetFactory(const char *path);
            virtual ~IWidgetFactory();

            IWidgetFactory(const IWidgetFactory &)            = delete;
            IWidgetFactory &operator=(const IWidgetFactory &) = delete;

        public:
            // UI thread: a new widget of the kind, or null for kinds nobody
            // implements.
            virtual IWidget *createWidget(plugin_ui *ui, widget_t kind);
            // UI thread: the toolkit's handle of the root widget; null here.
            virtual void *root_widget();

        public:
            // UI thread: by tag; null for tags outside widget_tags.
            IWidget    *createWidget(plugin_ui *ui, const char *tag);
            const char *get_path() const { return path; }
    };
}

#endif // URX_UI_WIDGET_FACTORY_H_
