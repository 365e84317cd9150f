/*
 * Reads a compact binary form of an XML document from a resource and replays it as calls on
 * XMLHandler objects. parse() decodes the byte stream, resolves strings through the shared
 * dictionary and drives startElement() and endElement(), which keep a stack of the open elements.
 * The bottom entry holds the root handler, so an element's parent is found directly below it. The
 * stack belongs to the parser, while handlers and tag strings are borrowed and must outlive the
 * parse.
 */
#include <ui/xml_parser.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace urx
{
    static const size_t  STACK_STEP     = 32;
    static const uint8_t END_OF_ELEMENT = 0xff;

    XMLParser::XMLParser(const resource_set_t *resources):
        stack(nullptr), count(0), capacity(0), resources(resources)
    {
    }

    XMLParser::~XMLParser()
    {
        free(stack);
    }

    bool XMLParser::push(const char *tag, XMLHandler *handler)
    {
        if (count >= capacity)
        {
            // realloc() leaves the old block intact on failure, so stack is replaced after the
            // check and the entries survive.
            node_t *s = static_cast<node_t *>(realloc(stack, (capacity + STACK_STEP) * sizeof(node_t)));
            if (s == nullptr)
                return false;
            stack = s;
            capacity += STACK_STEP;
        }
        stack[count].handler = handler;
        stack[count].tag     = tag;
        ++count;
        return true;
    }

    void XMLParser::pop()
    {
        if (count > 0)
        {
            --count;
            stack[count].handler = nullptr;
            stack[count].tag     = nullptr;
        }
    }

    XMLParser::node_t *XMLParser::top()
    {
        return (count > 0) ? &stack[count - 1] : nullptr;
    }

    void XMLParser::clear()
    {
        count = 0;
    }

    // Reads an offset stored seven bits per byte, lowest group first, with the top bit set while
    // more bytes follow. The bytes 0x85 0x02 give 5 + (2 << 7) = 261. A null result means the data
    // ran out, the number overflowed or the offset lies outside the dictionary; pos may have moved
    // by then.
    const char *XMLParser::fetch_string(const uint8_t *&pos, const uint8_t *end,
                                        const char *dictionary, size_t dictionary_size)
    {
        size_t value = 0;
        for (size_t shift = 0;; shift += 7)
        {
            if ((pos >= end) || (shift >= sizeof(size_t) * 8))
                return nullptr;
            uint8_t b    = *(pos++);
            size_t  bits = b & 0x7f;
            // With a 64-bit size_t the tenth byte has shift 63, so one bit of it still fits.
            if ((shift > 0) && ((bits >> (sizeof(size_t) * 8 - shift)) != 0))
                return nullptr; // more bits than a size_t holds
            value |= bits << shift;
            if (!(b & 0x80))
                break;
        }
        // The dictionary ends with a NUL, so every offset inside it starts
        // a terminated string.
        if (value >= dictionary_size)
            return nullptr;
        return dictionary + value;
    }

    bool XMLParser::startElement(const char *tag, const char **atts)
    {
        XMLHandler *h     = top()->handler;
        XMLHandler *child = nullptr;
        if (h != nullptr)
        {
            child = h->startElement(tag, atts);
            if (child != nullptr)
                child->enter();
        }
        // Pushed in any case: a skipped subtree is read but reported to nobody.
        return push(tag, child);
    }

    void XMLParser::endElement(const char *)
    {
        // Copied, because pop() clears the slot. parse() checks the depth first, so the parent's
        // entry is still there afterwards.
        node_t n = *top();
        pop();
        node_t *p = top();

        if (n.handler != nullptr)
            n.handler->quit();
        if (p->handler != nullptr)
        {
            // The parent gets a null child here when it declined the element in startElement().
            p->handler->completed(n.handler);
            p->handler->endElement(n.tag);
        }
    }

    bool XMLParser::parse(const char *name, XMLHandler *root)
    {
        // An earlier parse that stopped halfway may have left entries behind.
        clear();
        if (!push(nullptr, root))
            return false;

        const resource_t *res = find_resource(resources, RESOURCE_XML, name);
        if (res == nullptr)
            return false;

        root->enter();

        const uint8_t *pos       = static_cast<const uint8_t *>(res->data);
        const uint8_t *end       = pos + res->size;
        const char    *dict      = resources->dictionary;
        size_t         dict_size = resources->dictionary_size;
        size_t         depth     = 0;

        do
        {
            if (pos >= end)
                return false;
            uint8_t n = *(pos++);

            // This value doubles as the end mark, so an element can carry at most 254 attributes.
            if (n == END_OF_ELEMENT)
            {
                if (depth == 0)
                    return false;
                endElement(top()->tag);
                --depth;
                continue;
            }

            const char *tag = fetch_string(pos, end, dict, dict_size);
            if (tag == nullptr)
                return false;

            // Room for n pairs and a closing null pair: three attributes take 8 pointers.
            const char **atts = static_cast<const char **>(malloc((n * 2 + 2) * sizeof(const char *)));
            if (atts == nullptr)
            {
                fprintf(stderr, "[ERR] Not enough memory\n");
                return false;
            }
            bool ok = true;
            for (size_t i = 0; (ok) && (i < size_t(n) * 2); ++i)
            {
                atts[i] = fetch_string(pos, end, dict, dict_size);
                ok      = atts[i] != nullptr;
            }
            if (ok)
            {
                atts[n * 2]     = nullptr;
                atts[n * 2 + 1] = nullptr;
                ok              = startElement(tag, atts);
            }
            // The strings belong to the dictionary; the array itself lasts just for the
            // startElement() call, so handlers must not keep it.
            free(atts);
            if (!ok)
                return false;
            ++depth;
        } while (depth > 0);

        root->quit();
        return true;
    }
}
