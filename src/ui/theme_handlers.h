#ifndef URX_SRC_UI_THEME_HANDLERS_H_
#define URX_SRC_UI_THEME_HANDLERS_H_

#include <ui/theme.h>
#include <ui/xml_handler.h>

namespace urx
{
    // Element handlers of the theme document: <theme>, then <colors>
    // elements whose children are named colours with a "value" attribute.
    // Each handler owns the child handler it returned until the child is
    // completed, so a stopped parse frees them too.
    class theme_handler: public XMLHandler
    {
        protected:
            Theme      *theme;
            XMLHandler *child;

        public:
            explicit theme_handler(Theme *theme);
            virtual ~theme_handler();

        public:
            virtual void completed(XMLHandler *handler);

        protected:
            XMLHandler *adopt(XMLHandler *handler);
    };

    class theme_root_handler: public theme_handler
    {
        public:
            explicit theme_root_handler(Theme *theme);
            virtual XMLHandler *startElement(const char *tag, const char **atts);
    };

    class theme_body_handler: public theme_handler
    {
        public:
            explicit theme_body_handler(Theme *theme);
            virtual XMLHandler *startElement(const char *tag, const char **atts);
    };

    class theme_color_handler: public theme_handler
    {
        public:
            explicit theme_color_handler(Theme *theme);
            virtual XMLHandler *startElement(const char *tag, const char **atts);
    };
}

#endif // URX_SRC_UI_THEME_HANDLERS_H_
