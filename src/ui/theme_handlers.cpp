/*
 * Walks the theme document with one handler per nesting level, passing the same Theme pointer
 * down. Each startElement() checks its tag and returns the handler for the next level, and the
 * innermost one stores colours in the theme. The theme must outlive the handlers, which don't own
 * it.
 */
#include "theme_handlers.h"

#include <stdio.h>
#include <string.h>
#include <new>

namespace urx
{
    theme_handler::theme_handler(Theme *theme):
        theme(theme), child(nullptr)
    {
    }

    theme_handler::~theme_handler()
    {
        delete child;
    }

    // Replaces the previous child, so a handler has at most one at a time. A failed allocation
    // arrives as nullptr, which is stored and returned unchanged.
    XMLHandler *theme_handler::adopt(XMLHandler *handler)
    {
        delete child;
        child = handler;
        return handler;
    }

    // Frees the child only when it is the one reported; clearing the pointer keeps the destructor
    // from deleting it again.
    void theme_handler::completed(XMLHandler *handler)
    {
        if ((handler != nullptr) && (handler == child))
        {
            delete child;
            child = nullptr;
        }
    }

    theme_root_handler::theme_root_handler(Theme *theme):
        theme_handler(theme)
    {
    }

    XMLHandler *theme_root_handler::startElement(const char *tag, const char **)
    {
        if (strcmp(tag, "theme") != 0)
        {
            fprintf(stderr, "[ERR] expected root tag <theme>\n");
            return nullptr;
        }
        return adopt(new (std::nothrow) theme_body_handler(theme));
    }

    theme_body_handler::theme_body_handler(Theme *theme):
        theme_handler(theme)
    {
    }

    XMLHandler *theme_body_handler::startElement(const char *tag, const char **)
    {
        if (strcmp(tag, "colors") != 0)
        {
            fprintf(stderr, "[ERR] unexpected tag <%s>\n", tag);
            return nullptr;
        }
        return adopt(new (std::nothrow) theme_color_handler(theme));
    }

    theme_color_handler::theme_color_handler(Theme *theme):
        theme_handler(theme)
    {
    }

    // The tag itself is the colour's name, so any tag is accepted here. nullptr is returned on
    // success too, because a colour element has no handler of its own.
    XMLHandler *theme_color_handler::startElement(const char *tag, const char **atts)
    {
        const char *value = findAttribute(atts, "value");
        if (value != nullptr)
            theme->addColor(tag, value);
        else
            fprintf(stderr, "[ERR] \"value\" attribute expected for tag <%s>\n", tag);
        return nullptr;
    }
}
