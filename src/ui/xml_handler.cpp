/*
 * Gives a handler that ignores its element: the callbacks do nothing, and a null child makes
 * XMLParser skip the subtree.
 */
#include <ui/xml_handler.h>

#include <string.h>

namespace urx
{
    XMLHandler::XMLHandler()
    {
    }

    XMLHandler::~XMLHandler()
    {
    }

    void XMLHandler::enter()
    {
    }

    XMLHandler *XMLHandler::startElement(const char *, const char **)
    {
        return nullptr;
    }

    void XMLHandler::endElement(const char *)
    {
    }

    void XMLHandler::quit()
    {
    }

    void XMLHandler::completed(XMLHandler *)
    {
    }

    const char *XMLHandler::findAttribute(const char **atts, const char *name)
    {
        // The array holds name and value pairs and ends with a null name; a match with a null
        // value is passed over.
        for (; atts[0] != nullptr; atts += 2)
            if ((strcmp(atts[0], name) == 0) && (atts[1] != nullptr))
                return atts[1];
        return nullptr;
    }
}
