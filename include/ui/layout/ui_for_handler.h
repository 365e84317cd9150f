#ifndef URX_UI_LAYOUT_UI_FOR_HANDLER_H_
#define URX_UI_LAYOUT_UI_FOR_HANDLER_H_

#include <stdint.h>
#include <core/cvector.h>
#include <ui/xml_handler.h>

namespace urx
{
    class ui_builder;

    // The loop element "ui:for id=... first=... last=... step=...": records
    // the events of its body and replays them into the parent handler once
    // per value, with every "${id}" in attribute values replaced by the
    // value. A step of 0 instantiates nothing; the counter never overflows.
    class ui_for_handler: public XMLHandler
    {
        public:
            struct xml_event_t
            {
                    int           type; // 0 start, 1 end
                    char         *name;
                    cvector<char> attributes; // names and values, alternating
            };

        private:
            ui_builder          *builder;
            XMLHandler          *parent;
            cvector<xml_event_t> events;
            int64_t              level;
            char                *id;
            int64_t              first;
            int64_t              last;
            int64_t              step;

        public:
            ui_for_handler(ui_builder *builder, XMLHandler *parent, const char **atts);
            virtual ~ui_for_handler();

        public:
            // UI thread.
            virtual XMLHandler *startElement(const char *tag, const char **atts);
            virtual void        endElement(const char *tag);
            virtual void        quit();

        protected:
            // A new text with the loop variable substituted; null without memory.
            char *process_string(const char *value);
            // A new null-terminated array: names copied, values substituted.
            char **process_attributes(const cvector<char> &atts);
            // The variable's value as text, or null for another name.
            bool        get_value(const char *name, char *dst, size_t size);
            static void drop_attributes(char **atts);
            static void drop_event(xml_event_t *ev);
            void        cleanup();
            void        replay();
            void        run_events();
    };
}

#endif // URX_UI_LAYOUT_UI_FOR_HANDLER_H_
