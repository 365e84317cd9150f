/*
 * Shows a port's value on a row of segment cells, laid out by a format text. parseFormat() turns
 * that text into a type, flags, a list of items and digits, the total cell count that sizing,
 * formatting and drawing all share. notify() stores a new value and asks for a redraw; draw() then
 * has format() build the characters and hands them cell by cell to drawDigit(). Points and colons
 * are part of the text but share a cell with the character before them. Whatever cannot be
 * formatted shows as a row of asterisks.
 */
#include <ui/gtk2/gtk2_indicator.h>

#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <metadata/port.h>
#include <metadata/units.h>
#include <ui/plugin_ui.h>
#include <ui/ui_port.h>

namespace urx
{
    // Cell geometry: 16 pixels per cell, 22 high with the frame.
    static const int    CELL_PITCH     = 16;
    static const int    DISPLAY_HEIGHT = 22;
    static const size_t TEXT_CAPACITY  = 128;
    // The most digits one number may take: 10^18 is the largest power of
    // ten a 64-bit long holds.
    static const long MAX_ITEM_DIGITS = 18;

    // Position and size in pixels from the cell's origin.
    struct segment_t
    {
            int x, y, w, h;
    };

    // The order matters: entry k is lit by bit k of the masks in char_mask() and drawDigit().
    static const segment_t segments[] = {
        { 4, 6, 1, 5 },   // centre vertical (the bar of "+")
        { 0, 10, 1, 5 },  // lower left
        { 0, 2, 1, 5 },   // upper left
        { 2, 0, 5, 1 },   // top
        { 8, 2, 1, 5 },   // upper right
        { 8, 10, 1, 5 },  // lower right
        { 2, 16, 5, 1 },  // bottom
        { 2, 8, 5, 1 },   // middle
        { 12, 16, 1, 1 }, // decimal point
        { 12, 5, 1, 1 },  // upper colon dot
        { 12, 11, 1, 1 }  // lower colon dot
    };

    // For example, '1' is 0x030, bits 4 and 5, which light the two right-hand segments.
    static int char_mask(char ch)
    {
        switch (ch)
        {
            case ' ': return 0x000;
            case '+': return 0x081;
            case '-': return 0x080;
            case '.': return 0x100;
            case '0': return 0x07E;
            case '1': return 0x030;
            case '2': return 0x0DA;
            case '3': return 0x0F8;
            case '4': return 0x0B4;
            case '5': return 0x0EC;
            case '6': return 0x0EE;
            case '7': return 0x038;
            case '8': return 0x0FE;
            case '9': return 0x0FC;
            // Other characters light all eleven segments; the '*' of an unformattable value is
            // shown this way.
            default: return 0x7FF;
        }
    }

    // 10^n, or LONG_MAX when it does not fit.
    static long pow10_long(long n)
    {
        long r = 1;
        for (long i = 0; i < n; ++i)
        {
            // Tested before multiplying, since signed overflow is undefined. A count of zero or
            // less leaves the result at 1.
            if (r > LONG_MAX / 10)
                return LONG_MAX;
            r *= 10;
        }
        return r;
    }

    // The theme is read in the initializers, so ui must not be null. Type 0 has no formatter and
    // shows five asterisks until a format is set.
    Gtk2Indicator::Gtk2Indicator(plugin_ui *ui):
        Gtk2CustomWidget(ui, W_INDICATOR, GTK_TYPE_WIDGET),
        color(ui->theme(), C_GLASS), text_color(ui->theme(), C_LABEL_TEXT), bg_color(ui->theme(), C_BACKGROUND),
        port(nullptr), value(0.0f), type(0), digits(5), item_count(0), flags(0)
    {
        memset(items, 0, sizeof(items));
    }

    Gtk2Indicator::~Gtk2Indicator()
    {
        port = nullptr;
    }

    void Gtk2Indicator::notify(IUIPort *p)
    {
        IWidget::notify(p);
        // Changes of other ports are passed to the base class but do not touch the shown value.
        if ((p == nullptr) || (p != port))
            return;
        value = 0.0f;
        if (p->metadata() != nullptr)
            value = p->getValue();
        markRedraw();
    }

    void Gtk2Indicator::set(widget_attribute_t att, const char *text)
    {
        switch (att)
        {
            case A_COLOR: color.set(ui->theme(), text); break;
            case A_TEXT_COLOR: text_color.set(ui->theme(), text); break;
            case A_BG_COLOR: bg_color.set(ui->theme(), text); break;
            case A_FORMAT:
                // A failed parse leaves the fields half filled, so all of them go back to the
                // constructor's defaults.
                if (!parseFormat(text))
                {
                    type       = 0;
                    digits     = 5;
                    item_count = 0;
                    flags      = 0;
                }
                break;
            case A_ID:
                port = ui->port(text);
                if (port != nullptr)
                    port->bind(this);
                break;
            default:
                Gtk2Widget::set(att, text);
                break;
        }
    }

    void Gtk2Indicator::resize(size_t &w, size_t &h)
    {
        // Five cells give 16 * 5 + 2 = 82 pixels. draw() uses the same sum to centre the display.
        w = CELL_PITCH * digits + 2;
        h = DISPLAY_HEIGHT;
    }

    // Reads an unsigned decimal number. Failure comes in two forms that callers tell apart: with
    // no digit at s, *end stays at s and *out is untouched, so a preset default holds; with a
    // number too large, *end has moved past the digits.
    bool Gtk2Indicator::parseLong(char *s, char **end, long *out)
    {
        *end = s;
        // strtol() would also accept leading blanks and a sign, which mean something else or
        // nothing in a format.
        if ((*s < '0') || (*s > '9'))
            return false;
        errno  = 0;
        long v = strtol(s, end, 10);
        if (errno != 0)
            return false;
        *out = v;
        return true;
    }

    bool Gtk2Indicator::add_item(char type, long count)
    {
        // A number longer than a long holds, or more cells than the text
        // of a value has room for, cannot be shown.
        if ((item_count >= MAX_ITEMS) || (count > MAX_ITEM_DIGITS))
            return false;
        // The item stays in the list even when the cell check below fails; set() clears it by
        // resetting the format.
        item_t *it    = &items[item_count++];
        it->type      = type;
        it->digits    = count;
        it->precision = 0;
        digits += size_t(count);
        // Staying below the capacity leaves room for the terminator when each cell holds one
        // character.
        return digits < TEXT_CAPACITY;
    }

    // Accepts flags followed by either a number ('f' or 'i') or a list of time fields. "-f5.2"
    // gives one sign cell plus five digits, so digits is 6, with a precision of 2. "H:M:S" gives
    // five items and 6 cells, as the colons take none. On false the fields are not usable.
    bool Gtk2Indicator::parseFormat(const char *text)
    {
        type       = 0;
        digits     = 0;
        item_count = 0;
        flags      = 0;
        if (text == nullptr)
            return false;

        // The number reader needs a writable text.
        char   buf[TEXT_CAPACITY * 2];
        size_t n = strlen(text);
        if (n >= sizeof(buf))
            return false;
        memcpy(buf, text, n + 1);
        char *p = buf;

        // Flags may come in any order. A '-' adds a cell for the sign, while a '+' does not, and a
        // '0' here is a flag and not part of a count.
        for (;; ++p)
        {
            if (*p == '+')
                flags |= F_PLUS;
            else if (*p == '-')
            {
                flags |= F_SIGN;
                ++digits;
            }
            else if (*p == '0')
                flags |= F_PAD_ZERO;
            else
                break;
        }
        if (*p == '\0')
            return false;

        if ((*p == 'f') || (*p == 'i'))
        {
            char letter = *p++;
            if (*p == 'x')
            {
                // Drops the zero that formatFloat() otherwise puts before the point for values
                // below 1.
                flags |= F_NO_ZERO;
                ++p;
            }
            long  count = 5;
            char *end;
            // No digits keeps the default of five; digits that overflow a long reject the format.
            if (parseLong(p, &end, &count))
                p = end;
            else if (p != end)
                return false;
            if (!add_item(letter, count))
                return false;

            if (letter == 'i')
            {
                type = 2;
                return *p == '\0';
            }

            type = 1;
            // Both '.' and ',' introduce a precision, but '.' also keeps the point visible when no
            // decimals are shown.
            if (*p == '.')
                flags |= F_DOT;
            else if (*p != ',')
                return *p == '\0';
            ++p;

            long precision;
            if (parseLong(p, &end, &precision))
            {
                items[item_count - 1].precision = precision;
                p                               = end;
            }
            else if ((*p >= '0') && (*p <= '9'))
                return false; // digits that do not make a number
            // With '!' exactly the given number of decimals is used; with '+' decimals fill all
            // the cells left over. With neither, the precision is an upper limit.
            if (*p == '!')
            {
                flags |= F_FIXED_FRAC;
                ++p;
            }
            else if (*p == '+')
            {
                flags |= F_FILL_FRAC;
                ++p;
            }
            return *p == '\0';
        }

        type = 3;
        // A number takes the '+' out of its own digits, but time fields have fixed widths, so the
        // sign needs an extra cell. A '-' was counted with the flags.
        if (flags & F_PLUS)
            ++digits;
        while (*p != '\0')
        {
            char  c = *p++;
            long  count;
            char *end;
            switch (c)
            {
                case '.':
                case ':':
                    if (!add_item(c, 0))
                        return false;
                    break;
                case 'D':
                case 'u':
                    // Defaults for a missing count: one cell for 'D', six for 'u'.
                    count = (c == 'D') ? 1 : 6;
                    if (parseLong(p, &end, &count))
                        p = end;
                    else if ((*p >= '0') && (*p <= '9'))
                        return false;
                    if ((c == 'D') && (count < 1))
                        count = 1;
                    if (!add_item(c, count))
                        return false;
                    break;
                case 'H':
                case 'M':
                case 'S':
                case 'h':
                    if (!add_item(c, 2))
                        return false;
                    break;
                default:
                    return false;
            }
        }
        return true;
    }

    // The capacity leaves out the terminator, so writing it at data[length] stays inside the array
    // even when the buffer is full.
    bool Gtk2Indicator::append_buf(buffer_t &buf, char c)
    {
        if (buf.length + 1 > buf.capacity)
            return false;
        buf.data[buf.length++] = c;
        buf.data[buf.length]   = '\0';
        return true;
    }

    bool Gtk2Indicator::append_buf(buffer_t &buf, const char *text)
    {
        return append_buf(buf, text, strlen(text));
    }

    // Appends the whole text or nothing.
    bool Gtk2Indicator::append_buf(buffer_t &buf, const char *text, size_t len)
    {
        if (buf.length + len > buf.capacity)
            return false;
        memcpy(&buf.data[buf.length], text, len);
        buf.length += len;
        buf.data[buf.length] = '\0';
        return true;
    }

    // A count of zero or less appends nothing and succeeds, which lets callers pass a computed
    // padding without checking it. On failure the part already written stays, and format()
    // discards it.
    bool Gtk2Indicator::append_n(buffer_t &buf, char c, long count)
    {
        for (long i = 0; i < count; ++i)
            if (!append_buf(buf, c))
                return false;
        return true;
    }

    // Right-aligns v in the available cells. A value with too many digits becomes a row of '+' or
    // '-' marks, so the reader still sees its direction.
    bool Gtk2Indicator::formatInt(buffer_t &buf, item_t *, long v)
    {
        long D   = long(digits);
        char pad = (flags & F_PAD_ZERO) ? '0' : ' ';
        char text[32];

        if (v > 0)
        {
            // A sign takes one cell away from the digits. With "-i4" there are 5 cells and the
            // limit is 10000, so 12345 shows as "+++++".
            long limit = pow10_long((flags & (F_SIGN | F_PLUS)) ? D - 1 : D);
            if (v >= limit)
                return append_n(buf, '+', D);
            if (flags & F_SIGN)
            {
                if (!append_buf(buf, (flags & F_PLUS) ? '+' : pad))
                    return false;
                if (--D <= 0)
                    return true;
            }
            // Without a sign cell of its own the '+' is printed with the number and stays next to
            // it: 42 in five cells becomes "  +42".
            snprintf(text, sizeof(text), ((flags & (F_SIGN | F_PLUS)) == F_PLUS) ? "+%ld" : "%ld", v);
            long len = long(strlen(text));
            return append_n(buf, pad, D - len) && append_buf(buf, text);
        }

        if (v == 0)
        {
            // Zero has no sign, so the sign cell is left blank.
            if ((flags & F_SIGN) && (D > 1))
            {
                if (!append_buf(buf, ' '))
                    return false;
                --D;
            }
            return append_n(buf, pad, D - 1) && append_buf(buf, '0');
        }

        // With zero padding the minus must come before the zeros: -42 in five cells is "-0042".
        bool fixed = flags & (F_SIGN | F_PAD_ZERO);
        if (fixed)
        {
            if (!append_buf(buf, '-'))
                return false;
            if (--D <= 0)
                return true;
        }
        // The smallest long has no positive counterpart, so it is clamped before negating.
        long m = (v < -LONG_MAX) ? LONG_MAX : -v;
        if (m >= pow10_long(D))
            return append_n(buf, '-', D);
        snprintf(text, sizeof(text), (fixed) ? "%ld" : "-%ld", m);
        long len = long(strlen(text));
        return append_n(buf, pad, D - len) && append_buf(buf, text);
    }

    // Divides the cells between sign, padding, integer digits and decimals, where the point costs
    // no cell. With "f5.2", 12.5 gives two integer digits, two decimals and one blank: " 12.50".
    // NaN returns false and ends as asterisks, and an infinity fills the cells with its sign.
    bool Gtk2Indicator::formatFloat(buffer_t &buf, item_t *item, double v)
    {
        long D = long(digits);
        if (isnan(v))
            return false;
        if (isinf(v))
            return append_n(buf, (v < 0) ? '-' : '+', D);

        char pad  = (flags & F_PAD_ZERO) ? '0' : ' ';
        char sign = (v < 0.0) ? '-' : (v > 0.0) ? '+' :
                                                  ' ';
        // What a sign cell shows: a positive value only with "+".
        char shown = ((sign == '+') && (!(flags & F_PLUS))) ? ' ' : sign;
        v          = fabs(v);

        // A fixed sign stands in the first cell, before the padding; a near sign stands right
        // before the digits. Zero padding moves a minus to the front so that no zeros precede it.
        // Either kind costs one cell.
        bool fixed_sign = false, near_sign = false;
        if (flags & F_SIGN)
            fixed_sign = true;
        else if (sign == '-')
            ((flags & F_PAD_ZERO) ? fixed_sign : near_sign) = true;
        else if ((sign == '+') && (flags & F_PLUS))
            near_sign = true;
        if (fixed_sign || near_sign)
            --D;

        // Counts the digits before the point: 12.5 falls to 1.25 and then below 1, so i is 2. For
        // values below 1 it is 0, and z then reserves the leading zero.
        long i = 0;
        for (double t = v; t >= 1.0; t *= 0.1)
            ++i;
        long z = ((i == 0) && (!(flags & F_NO_ZERO))) ? 1 : 0;

        long precision = item->precision;
        long f;
        if (flags & F_FIXED_FRAC)
            f = precision;
        else if (v == 0.0)
            f = (flags & F_FILL_FRAC) ? D - z : precision;
        else
        {
            // Adds decimals while the scaled value still fits the cells, so decimals give way to
            // integer digits. In five cells with precision 2, 1234.5 keeps one: 12345 is below
            // 100000, but 123450 is not.
            double room = pow(10.0, double(D - z));
            f           = 0;
            for (double t = v * 10.0; (floor(t) < room) && ((flags & F_FILL_FRAC) || (f < precision)); t *= 10.0)
                ++f;
        }

        // Cells left for padding. A negative result means the number does not fit and marks are
        // shown instead.
        long p = D - z - i - f;
        if (p >= 0)
        {
            char text[32];
            // The number is scaled to an integer, which cuts off further decimals instead of
            // rounding. Its digits are then handed out through cursor, first before the point and
            // then after it.
            snprintf(text, sizeof(text), "%ld", long(v * pow(10.0, double(f))));
            long len    = long(strlen(text));
            long cursor = 0;

            if (fixed_sign && !append_buf(buf, shown))
                return false;
            if (!append_n(buf, pad, p))
                return false;
            if (near_sign && !append_buf(buf, shown))
                return false;
            if (z && !append_buf(buf, '0'))
                return false;
            for (long k = 0; k < i; ++k)
                if (!append_buf(buf, (cursor < len) ? text[cursor++] : '0'))
                    return false;
            if (((f > 0) || (flags & F_DOT)) && !append_buf(buf, '.'))
                return false;
            for (long k = f; k >= 1; --k)
            {
                // The integer lost the zeros right after the point, so they are put back while k
                // exceeds its length. For 0.0625 with four decimals the text is "625": k = 4 gives
                // '0', then 6, 2 and 5 follow.
                char c = (k > len) ? '0' : (cursor < len) ? text[cursor++] :
                                                            '0';
                if (!append_buf(buf, c))
                    return false;
            }
            return true;
        }

        // Overflow marks keep the point in its usual place: 123456 with "f5.2" shows as "+++.++".
        char mark = (sign == ' ') ? '*' : sign;
        if ((fixed_sign || near_sign) && !append_buf(buf, shown))
            return false;
        // At least one mark stays before the point.
        f = (precision < D) ? precision : D - 1;
        if (f < 0)
            f = 0;
        if (!append_n(buf, mark, D - f))
            return false;
        if (((f > 0) || (flags & F_DOT)) && !append_buf(buf, '.'))
            return false;
        return append_n(buf, mark, f);
    }

    // Splits a number of seconds into the fields of the format. With "0D:H:M:S", 90061 seconds
    // become "1:01:01:01". On overflow the fields turn into marks while the separators stay, so
    // the layout keeps its shape.
    bool Gtk2Indicator::formatTimeInterval(buffer_t &buf, item_t *, double v)
    {
        if (isnan(v))
            return false;
        char pad  = (flags & F_PAD_ZERO) ? '0' : ' ';
        char sign = (v < 0.0) ? '-' : (v > 0.0) ? '+' :
                                                  ' ';
        v         = fabs(v);

        // A negative time without a sign cell would look positive, so it is shown as overflow.
        bool overflow = (sign == '-') && (!(flags & (F_SIGN | F_PLUS)));
        // Seconds beyond a long's range cannot be split into fields.
        if (!(v < 9.2e18))
            overflow = true;
        if (flags & (F_SIGN | F_PLUS))
        {
            char shown = ((sign == '+') && (!(flags & F_PLUS))) ? ' ' : sign;
            if (!append_buf(buf, shown))
                return false;
        }

        // Converting a double outside a long's range is undefined, so the cast is skipped on
        // overflow.
        long s = (overflow) ? 0 : long(v);
        // The day count is the field that can outgrow its cells, and it is checked before anything
        // is written so that fields and marks do not mix. Ten days in a single 'D' cell is already
        // too much.
        for (size_t k = 0; (k < item_count) && (!overflow); ++k)
        {
            if (items[k].type != 'D')
                continue;
            char text[32];
            snprintf(text, sizeof(text), "%ld", s / 86400);
            if (long(strlen(text)) > items[k].digits)
                overflow = true;
        }

        char mark = (sign == ' ') ? '*' : sign;
        for (size_t k = 0; k < item_count; ++k)
        {
            const item_t *it = &items[k];
            if ((it->type == '.') || (it->type == ':'))
            {
                if (!append_buf(buf, it->type))
                    return false;
                continue;
            }
            if (overflow)
            {
                if (!append_n(buf, mark, it->digits))
                    return false;
                continue;
            }

            long n;
            switch (it->type)
            {
                case 'D': n = s / 86400; break;
                case 'H': n = (s / 3600) % 24; break;
                case 'M': n = (s / 60) % 60; break;
                case 'S': n = s % 60; break;
                case 'h':
                    // Twelve-hour clock: hours 0 and 12 both show as 12, and 13 shows as 1.
                    n = (s / 3600) % 12;
                    if (n == 0)
                        n = 12;
                    break;
                // Field 'u' takes its digits from the fraction of a second, cut off and not
                // rounded: 1.25 with "u3" gives 250.
                default: n = long((v - floor(v)) * pow(10.0, double(it->digits))); break;
            }
            char text[32];
            snprintf(text, sizeof(text), "%ld", n);
            if (!append_n(buf, pad, it->digits - long(strlen(text))) || !append_buf(buf, text))
                return false;
        }
        return true;
    }

    // Writes a terminated text for v into out, of len bytes including the terminator. The
    // formatters return false when they cannot show the value or run out of room.
    void Gtk2Indicator::format(double v, char *out, size_t len)
    {
        if ((out == nullptr) || (len == 0))
            return;
        buffer_t buf = { out, 0, len - 1 };
        out[0]       = '\0';

        const port_t *meta = (port != nullptr) ? port->metadata() : nullptr;
        if (meta != nullptr)
        {
            // Gains are shown in decibels: ln(v) * 20 / ln(10), so 10 becomes 20, or 10 for the
            // power unit. Zero becomes minus infinity and a negative gain NaN, which the
            // formatters handle.
            if (meta->unit == UNIT_GAIN_AMP)
                v = logf(float(v)) * (20.0f / M_LN10);
            else if (meta->unit == UNIT_GAIN_POW)
                v = logf(float(v)) * (10.0f / M_LN10);
        }

        bool    ok   = false;
        item_t *item = (item_count > 0) ? &items[0] : nullptr;
        switch (type)
        {
            case 1:
                ok = formatFloat(buf, item, v);
                break;
            case 2:
                // Beyond a long's range the overflow marks show.
                if (!isnan(v))
                    ok = formatInt(buf, item, (v >= 9.2e18) ? LONG_MAX : (v <= -9.2e18) ? -LONG_MAX :
                                                                                          long(v));
                break;
            case 3:
                ok = formatTimeInterval(buf, item, v);
                break;
            default:
                break;
        }

        // Throws away whatever a failed formatter wrote, so that no partial number is shown.
        if (!ok)
        {
            buf.length = 0;
            out[0]     = '\0';
            append_n(buf, '*', long(digits));
        }
    }

    // Draws one cell at x, y. A mod of '.' or ':' adds its dots to the character's own segments,
    // so "2." needs one cell.
    void Gtk2Indicator::drawDigit(cairo_t *cr, int x, int y, char ch, char mod)
    {
        int mask = char_mask(ch);
        if (mod == '.')
            mask |= 0x100;
        else if (mod == ':')
            mask |= 0x600;

        // Unlit segments are painted too, in a mix of the two colours, as on a real display.
        Color dim(color);
        dim.blend(text_color, color, 0.05f);
        for (size_t k = 0; k < sizeof(segments) / sizeof(segments[0]); ++k)
        {
            const Color &c = (mask & (1 << k)) ? static_cast<const Color &>(text_color) : dim;
            cairo_set_source_rgb(cr, c.red(), c.green(), c.blue());
            cairo_rectangle(cr, x + segments[k].x, y + segments[k].y, segments[k].w, segments[k].h);
            // Segments are stroked outlines, so their thickness depends on the line width that
            // draw() sets.
            cairo_stroke(cr);
        }
    }

    void Gtk2Indicator::draw(cairo_t *cr)
    {
        long W = long(width), H = long(height);
        long w = CELL_PITCH * long(digits) + 2;

        cairo_set_source_rgb(cr, bg_color.red(), bg_color.green(), bg_color.blue());
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_fill(cr);
        cairo_translate(cr, (W - w) / 2, (H - DISPLAY_HEIGHT) / 2);
        cairo_new_path(cr);

        cairo_set_source_rgb(cr, color.red(), color.green(), color.blue());
        cairo_set_line_width(cr, 1.0);
        cairo_rectangle(cr, 0, 0, w, DISPLAY_HEIGHT);
        // Keeps the path so that the fill on the next line can use the same rectangle.
        cairo_stroke_preserve(cr);
        cairo_fill(cr);

        char text[TEXT_CAPACITY];
        format(value, text, sizeof(text));

        const char *cursor = text;
        // Pairs each character with a separator after it: " 12.50" fills five cells as blank, 1,
        // "2.", 5 and 0. A separator with no character before it gets a blank cell of its own.
        // Cells after the end of the text stay blank, and text beyond the last cell is dropped.
        for (size_t i = 0; i < digits; ++i)
        {
            char ch = ' ', mod = ' ';
            if (*cursor == '\0')
                ch = ' ';
            else if ((*cursor == '.') || (*cursor == ':'))
                mod = *cursor++;
            else
            {
                ch = *cursor++;
                if ((*cursor == '.') || (*cursor == ':'))
                    mod = *cursor++;
            }
            drawDigit(cr, 3 + CELL_PITCH * int(i), 3, ch, mod);
        }
    }
}
