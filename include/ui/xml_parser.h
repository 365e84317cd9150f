#ifndef URX_UI_XML_PARSER_H_
#define URX_UI_XML_PARSER_H_

#include <stddef.h>
#include <stdint.h>
#include <ui/resource.h>
#include <ui/xml_handler.h>

namespace urx
{
    // Walks one compact XML document of a resource set and reports its
    // elements to a stack of handlers. A stream is read within its stored
    // size and every reference is checked against the dictionary, so a
    // damaged stream stops the parse instead of reading out of bounds.
    class XMLParser
    {
        public:
            struct node_t
            {
                    XMLHandler *handler;
                    const char *tag; // points into the dictionary
            };

        private:
            node_t               *stack;
            size_t                count;
            size_t                capacity;
            const resource_set_t *resources;

        public:
            explicit XMLParser(const resource_set_t *resources = &builtin_resource_set);
            ~XMLParser();

            XMLParser(const XMLParser &)            = delete;
            XMLParser &operator=(const XMLParser &) = delete;

        public:
            // UI thread: reads the document called name with root as the
            // handler of the document level. True when the stream was read
            // to the end of its root element; false for an unknown name
            // (root then gets no call), a damaged stream or lack of memory.
            // A stopped parse reports no unbalanced events: elements still
            // open get no quit, their handlers stay with their parents.
            bool parse(const char *name, XMLHandler *root);

            // Decodes one reference at pos (not beyond end) and advances pos;
            // null when the reference runs past end or past the dictionary.
            static const char *fetch_string(const uint8_t *&pos, const uint8_t *end,
                                            const char *dictionary, size_t dictionary_size);

        protected:
            bool    push(const char *tag, XMLHandler *handler);
            void    pop();
            node_t *top();
            bool    startElement(const char *tag, const char **atts);
            void    endElement(const char *tag);
            void    clear();
    };
}

#endif // URX_UI_XML_PARSER_H_
