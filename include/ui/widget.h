#ifndef URX_UI_WIDGET_H_
#define URX_UI_WIDGET_H_

#include <stddef.h>
#include <ui/expression.h>
#include <ui/ui_port_listener.h>
#include <ui/widget_attributes.h>
#include <ui/widget_tags.h>

namespace urx
{
    class IUIPort;
    class plugin_ui;

    // Base of every element of the widget tree: toolkit widgets, graph
    // objects and port aliases. The layout builder calls, in order: the
    // attributes (set), begin(), add() per finished child, end().
    class IWidget: public IUIPortListener
    {
        protected:
            plugin_ui *ui;
            widget_t   kind;
            IUIPort   *visibility_port; // "visibility_id", or null
            size_t     visibility_key;  // value of that port meaning visible
            bool       visible;
            Expression visibility; // "visibility" expression

        public:
            IWidget(plugin_ui *ui, widget_t kind);
            virtual ~IWidget();

        public:
            // UI thread: a bound port changed; re-evaluates the visibility
            // when it depends on that port.
            virtual void notify(IUIPort *port);
            // UI thread: one layout attribute; this base knows "visible",
            // "visibility_id", "visibility_key" and "visibility".
            virtual void set(widget_attribute_t att, const char *value);
            // UI thread: the element was opened and its attributes are set.
            virtual void begin();
            // UI thread: the element is closed and its children were added.
            virtual void end();
            // UI thread: a finished child element's widget.
            virtual void add(IWidget *child);
            virtual void hide();
            virtual void show();
            // UI thread: repaint now (from the redraw queue).
            virtual void draw();

        public:
            plugin_ui *getUI() { return ui; }
            widget_t   getClass() const { return kind; }
            bool       isVisible() const { return visible; }
            void       update_visibility();
            // UI thread: an attribute by name; names outside the table are ignored.
            void set(const char *name, const char *value);
    };
}

#endif // URX_UI_WIDGET_H_
