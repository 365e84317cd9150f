#ifndef URX_TESTS_UI_SUPPORT_RECORDING_WIDGET_H_
#define URX_TESTS_UI_SUPPORT_RECORDING_WIDGET_H_

#include <string>
#include <utility>
#include <vector>
#include <ui/port_alias.h>
#include <ui/widget.h>
#include <ui/widget_factory.h>

namespace urx
{
    namespace test
    {
        // A widget of any kind that records what the framework does to it;
        // the base IWidget keeps handling the visibility attributes.
        class RecordingWidget: public IWidget
        {
            public:
                std::vector<std::pair<std::string, std::string>>   attributes;  // document order
                std::vector<IWidget *>      children;
                std::vector<std::string>   *journal;    // shared "kind:event" log, or null
                int                         begins  = 0;
                int                         ends    = 0;
                int                         shows   = 0;
                int                         hides   = 0;
                int                         draws   = 0;
                int                         notifications = 0;

            public:
                RecordingWidget(plugin_ui *ui, widget_t kind, std::vector<std::string> *journal);
                virtual ~RecordingWidget();

            public:
                virtual void    notify(IUIPort *port);
                virtual void    set(widget_attribute_t att, const char *value);
                using IWidget::set;
                virtual void    begin();
                virtual void    end();
                virtual void    add(IWidget *child);
                virtual void    hide();
                virtual void    show();
                virtual void    draw();

                // The value of the last attribute of that name, or null.
                const char     *attribute(const char *name) const;
                std::string     label() const;
        };

        // Creates a RecordingWidget for every toolkit kind and, unless the
        // real ones are asked for, for the graph kinds too, so that every
        // attribute a layout sets is seen; port aliases come from the base
        // factory, and "row" and "window" yield null as with a toolkit.
        // With the real graph objects a graph is a RecordingGraph, which
        // draws them and hands them the mouse.
        class RecordingFactory: public IWidgetFactory
        {
            public:
                std::vector<RecordingWidget *>  created;
                std::vector<PortAlias *>        aliases;
                std::vector<std::string>        journal;
                const bool                      real_graph_objects;

            public:
                explicit RecordingFactory(bool real_graph_objects = false);

            public:
                virtual IWidget    *createWidget(plugin_ui *ui, widget_t kind);
                using IWidgetFactory::createWidget;

                // Widgets of a kind, in creation order.
                std::vector<RecordingWidget *> of_kind(widget_t kind) const;
        };
    }
}

#endif // URX_TESTS_UI_SUPPORT_RECORDING_WIDGET_H_
