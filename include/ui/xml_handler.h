#ifndef URX_UI_XML_HANDLER_H_
#define URX_UI_XML_HANDLER_H_

namespace urx
{
    // Receives the elements of a compact XML document (XMLParser). For one
    // element handled by H under a parent handled by P the calls are:
    // P.startElement (returns H), H.enter, the children's events, H.quit,
    // P.completed(H), P.endElement(tag).
    class XMLHandler
    {
        public:
            XMLHandler();
            virtual ~XMLHandler();

            XMLHandler(const XMLHandler &)            = delete;
            XMLHandler &operator=(const XMLHandler &) = delete;

        public:
            // UI thread: this handler was made the handler of a new element.
            virtual void enter();
            // UI thread: a child element opens; the result handles it, null
            // skips its whole subtree. atts holds name/value pairs ended by
            // a null name and a null value.
            virtual XMLHandler *startElement(const char *tag, const char **atts);
            // UI thread: a child element has ended (after completed).
            virtual void endElement(const char *tag);
            // UI thread: this handler's own element has ended.
            virtual void quit();
            // UI thread: the handler of a child is done (null for a skipped
            // child); the parent takes it over or deletes it.
            virtual void completed(XMLHandler *child);

        public:
            // The value of the first pair named name whose value is not null.
            static const char *findAttribute(const char **atts, const char *name);
    };
}

#endif // URX_UI_XML_HANDLER_H_
