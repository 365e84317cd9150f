#ifndef URX_UI_LAYOUT_UI_ROOT_HANDLER_H_
#define URX_UI_LAYOUT_UI_ROOT_HANDLER_H_

#include <ui/xml_handler.h>

namespace urx
{
    class ui_builder;
    class ui_widget_handler;

    // The document level of a layout: accepts the root element "plugin".
    class ui_root_handler: public XMLHandler
    {
        private:
            ui_builder        *builder;
            ui_widget_handler *child; // owned until the build ends

        public:
            explicit ui_root_handler(ui_builder *builder);
            virtual ~ui_root_handler();

        public:
            // UI thread.
            virtual XMLHandler *startElement(const char *tag, const char **atts);
    };
}

#endif // URX_UI_LAYOUT_UI_ROOT_HANDLER_H_
