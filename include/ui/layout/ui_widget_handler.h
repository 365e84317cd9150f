#ifndef URX_UI_LAYOUT_UI_WIDGET_HANDLER_H_
#define URX_UI_LAYOUT_UI_WIDGET_HANDLER_H_

#include <core/cvector.h>
#include <ui/xml_handler.h>

namespace urx
{
    class IWidget;
    class ui_builder;
    class ui_for_handler;

    // One widget element: creates the widgets of its children, gives each
    // its attributes in document order, begin(), its own children, end(),
    // and adds it to this widget. Tags containing "ui:" are control
    // elements; "ui:for" is a loop, the others are skipped.
    class ui_widget_handler: public XMLHandler
    {
        private:
            ui_builder        *builder;
            IWidget           *widget; // owned by the editor
            ui_widget_handler *child;  // owned until completed
            // Loops owned until completed; a loop's replay may open the
            // loops nested in it while it still runs.
            cvector<ui_for_handler> loops;

        public:
            ui_widget_handler(ui_builder *builder, IWidget *widget);
            virtual ~ui_widget_handler();

        public:
            // UI thread.
            virtual void        enter();
            virtual XMLHandler *startElement(const char *tag, const char **atts);
            virtual void        quit();
            virtual void        completed(XMLHandler *handler);

        public:
            // The widget of tag with its attributes applied, or null.
            static IWidget *create_widget(ui_builder *builder, const char *tag, const char **atts);
    };
}

#endif // URX_UI_LAYOUT_UI_WIDGET_HANDLER_H_
