/*
 * Stores named colours and turns colour text into Color values. load() runs the XML parser with a
 * root handler whose descendants call addColor() for each colour element, and the entries go into
 * a singly linked list owned by the theme. getColor() reads text starting with '#' as RGB and with
 * '@' as HSL, and looks up other text in that list. Both notations share getComponents(), which
 * scales three hex numbers to 0..1.
 */
#include <ui/theme.h>

#include <stdlib.h>
#include <string.h>
#include <new>
#include <core/color.h>
#include <ui/xml_parser.h>

#include "theme_handlers.h"

namespace urx
{
    struct Theme::color_data_t
    {
            color_data_t *next;
            char         *name;
            Color         color;
    };

    Theme::Theme():
        head(nullptr)
    {
    }

    Theme::~Theme()
    {
        clear();
    }

    // Names come from strdup and nodes from new, so each is released by its own counterpart. The
    // list is left empty and can be filled again.
    void Theme::clear()
    {
        while (head != nullptr)
        {
            color_data_t *next = head->next;
            free(head->name);
            delete head;
            head = next;
        }
    }

    // Adds to the colours already present, without clearing them first. Colours are stored as
    // their elements are met, so those read before a failed parse remain.
    bool Theme::load(const char *name, const resource_set_t *resources)
    {
        theme_root_handler root(this);
        XMLParser          parser(resources);
        return parser.parse(name, &root);
    }

    // Returns -1 for a character that is not a hex digit, which can't be mistaken for a value
    // because valid results are not negative. "1f" gives 1 * 16 + 15 = 31.
    long Theme::readComponent(const char *text, size_t digits)
    {
        // More digits than a long holds would wrap (from 8 in a 32-bit build).
        if (digits > MAX_COMPONENT_DIGITS)
            return -1;
        long value = 0;
        for (size_t i = 0; i < digits; ++i)
        {
            char c = text[i];
            int  d;
            if ((c >= '0') && (c <= '9'))
                d = c - '0';
            else if ((c >= 'a') && (c <= 'f'))
                d = c - 'a' + 10;
            else if ((c >= 'A') && (c <= 'F'))
                d = c - 'A' + 10;
            else
                return -1;
            value = value * 16 + d;
        }
        return value;
    }

    // Splits the text into three parts of equal length and divides each by the largest number its
    // digits can hold. "ff8000" has n = 2 and max = 255, giving 1.0, about 0.502 and 0.0; "f80"
    // has n = 1 and max = 15, giving 1.0, about 0.533 and 0.0. Trailing spaces make the text
    // invalid. The outputs are written only on success.
    bool Theme::getComponents(const char *text, float &c1, float &c2, float &c3)
    {
        size_t len = strlen(text);
        if ((len == 0) || ((len % 3) != 0) || (len > 3 * MAX_COMPONENT_DIGITS))
            return false;

        size_t n  = len / 3;
        long   v1 = readComponent(text, n);
        long   v2 = readComponent(text + n, n);
        long   v3 = readComponent(text + n * 2, n);
        if ((v1 < 0) || (v2 < 0) || (v3 < 0))
            return false;

        double max = double((1ull << (n * 4)) - 1);
        c1         = float(v1 / max);
        c2         = float(v2 / max);
        c3         = float(v3 / max);
        return true;
    }

    bool Theme::parseRGBColor(const char *text, Color *dst)
    {
        float r, g, b;
        if (!getComponents(text, r, g, b))
            return false;
        dst->set_rgb(r, g, b);
        return true;
    }

    bool Theme::parseHSLColor(const char *text, Color *dst)
    {
        float h, s, l;
        if (!getComponents(text, h, s, l))
            return false;
        dst->set_hsl(h, s, l);
        return true;
    }

    static const char *skip_spaces(const char *text)
    {
        while (*text == ' ')
            ++text;
        return text;
    }

    // "#..." or "@..." into dst; false for any other text.
    static bool parse_color_text(const char *text, Color *dst)
    {
        if (*text == '#')
            return Theme::parseRGBColor(text + 1, dst);
        if (*text == '@')
            return Theme::parseHSLColor(text + 1, dst);
        return false;
    }

    // Parses into a local colour, so text that is not a valid '#' or '@' colour adds nothing to
    // the list.
    bool Theme::addColor(const char *name, const char *text)
    {
        Color c;
        if ((text == nullptr) || (!parse_color_text(skip_spaces(text), &c)))
            return false;
        return addColor(name, c);
    }

    bool Theme::addColor(const char *name, const Color *c)
    {
        return (c != nullptr) && addColor(name, *c);
    }

    // The node is linked only once its name and colour are complete. Adding at the head means that
    // a name defined again hides the earlier entry, since findColor() stops at the first match.
    // The name must not be null.
    bool Theme::addColor(const char *name, const Color &c)
    {
        color_data_t *d = new (std::nothrow) color_data_t;
        if (d == nullptr)
            return false;
        d->name = strdup(name);
        if (d->name == nullptr)
        {
            delete d;
            return false;
        }
        d->color.copy(c);
        d->next = head;
        head    = d;
        return true;
    }

    bool Theme::findColor(const char *name, Color *dst)
    {
        for (color_data_t *d = head; d != nullptr; d = d->next)
        {
            if (strcmp(d->name, name) == 0)
            {
                dst->copy(d->color);
                return true;
            }
        }
        return false;
    }

    // The result tells whether the text itself was resolved; on false, dst holds the "default"
    // colour or, if the theme has none, black. A malformed '#' or '@' text goes straight to this
    // fallback and is not tried as a name.
    bool Theme::getColor(const char *text, Color *dst)
    {
        if (text != nullptr)
        {
            text = skip_spaces(text);
            if ((*text == '#') || (*text == '@'))
            {
                if (parse_color_text(text, dst))
                    return true;
            }
            else if ((*text != '\0') && (findColor(text, dst)))
                return true;
        }

        // A failed lookup never leaves the destination unset.
        if (!findColor("default", dst))
        {
            // Alpha is read before set_rgb and put back after it, so the black fallback keeps the
            // transparency dst had.
            float a = dst->alpha();
            dst->set_rgb(0.0f, 0.0f, 0.0f);
            dst->alpha(a);
        }
        return false;
    }

    bool Theme::getColor(color_t id, Color *dst)
    {
        return getColor(color_name(id), dst);
    }
}
