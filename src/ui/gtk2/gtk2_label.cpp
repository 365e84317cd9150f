/*
 * Shows a text, a port's name with its unit, or a port's current value in a GTK label. Attributes
 * are only collected by set(); end() then builds the text, so it has to follow them. From there
 * on, a label of type LT_VALUE rebuilds its text each time its port notifies it, while the other
 * types keep what end() produced. All text goes through updateText(), which wraps it in Pango
 * markup for colours and size.
 */
#include <ui/gtk2/gtk2_label.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <metadata/format.h>
#include <metadata/units.h>
#include <ui/gtk2/gtk2_attributes.h>
#include <ui/gtk2/utf8_cut.h>
#include <ui/numbers.h>
#include <ui/plugin_ui.h>

namespace urx
{
    // The -1 in units means the port's own unit, and in font_size it means that no size is written
    // into the markup.
    Gtk2Label::Gtk2Label(plugin_ui *ui, label_type_t type):
        Gtk2Widget(ui, W_LABEL), text(nullptr), port(nullptr), type(type), value(0.0f), valign(0.5f), halign(0.5f),
        detailed(true), same_line(false), font_size(-1), units(-1), precision(-1)
    {
        if (ui != nullptr)
        {
            color.set(ui->theme(), C_LABEL_TEXT);
            bg_color.set(ui->theme(), C_BACKGROUND);
        }
        gtk_widget = gtk_label_new(nullptr);
    }

    // text is the label's own copy, made by strdup(), hence free() and not delete.
    Gtk2Label::~Gtk2Label()
    {
        free(text);
        text = nullptr;
    }

    void Gtk2Label::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_ID:
            {
                IUIPort *p = (ui != nullptr) ? ui->port(value) : nullptr;
                if (p == nullptr)
                    break;
                // Copies the name and leaves port null, so that updateText() takes the text branch
                // for this label.
                if (type == LT_LABEL)
                {
                    // A fixed label shows the port's name and does not follow it.
                    const port_t *m = p->metadata();
                    if ((m != nullptr) && (m->name != nullptr))
                        set(A_TEXT, m->name);
                    break;
                }
                port = p;
                p->bind(this);
                notify(p);
                break;
            }
            case A_TEXT:
                if (type != LT_LABEL)
                    break;
                // The old copy goes before the new one is made, so value must not point into text.
                // A null value leaves no text, which is shown as an empty string.
                free(text);
                text = (value != nullptr) ? strdup(value) : nullptr;
                break;
            case A_UNITS:
                if (type == LT_LABEL)
                    break;
                if ((value != nullptr) && (strcmp(value, "default") == 0))
                    units = -1;
                else
                    units = long(decode_unit(value));
                break;
            case A_FONT_SIZE:
            {
                // Pango takes an int; larger sizes would not convert.
                float v;
                // The bound keeps the product within an int: 2.0e6 * 1000 is 2000000000, below
                // 2147483647. A NaN fails the comparison too. A size of 12 is stored as 12000.
                if ((parse_float(value, &v)) && (fabsf(v) < 2.0e6f))
                    font_size = long(v * 1000.0f);
                break;
            }
            case A_VALIGN: parse_float(value, &valign); break;
            case A_HALIGN: parse_float(value, &halign); break;
            case A_COLOR:
                if (ui != nullptr)
                    color.set(ui->theme(), value);
                break;
            case A_BG_COLOR:
                if (ui != nullptr)
                    bg_color.set(ui->theme(), value);
                break;
            case A_DETAILED: detailed = parse_bool(value); break;
            case A_SAME_LINE: same_line = parse_bool(value); break;
            case A_PRECISION:
            {
                size_t v;
                if (parse_length(value, &v))
                    precision = long(v);
                break;
            }
            default:
                Gtk2Widget::set(att, value);
                break;
        }
    }

    void Gtk2Label::notify(IUIPort *p)
    {
        IWidget::notify(p);
        // Only the value display follows its port; names and units come from metadata and are
        // written by end().
        if ((type != LT_VALUE) || (p == nullptr) || (p != port) || (p->metadata() == nullptr))
            return;
        value = p->getValue();
        updateText();
    }

    void Gtk2Label::end()
    {
        updateText();
    }

    void Gtk2Label::updateText()
    {
        // Declared outside the block below because s may point to it until the markup is built.
        char        buf[64];
        const char *s = text;

        const port_t *m = ((type != LT_LABEL) && (port != nullptr)) ? port->metadata() : nullptr;
        if (m != nullptr)
        {
            const char *u;
            // A unit set by attribute wins. Otherwise all decibel units, whatever gain they are
            // stored as, are shown as UNIT_DB.
            if (units != -1)
                u = encode_unit(size_t(units));
            else
                u = encode_unit(is_decibel_unit(m->unit) ? size_t(UNIT_DB) : size_t(m->unit));

            if (type == LT_VALUE)
            {
                char v[128];
                format_value(v, sizeof(v), m, value, precision);
                // The number and its unit share a line or stand on two, depending on same_line. An
                // absent unit still leaves the separator, so the layout keeps its form.
                if (detailed)
                    print_utf8(buf, sizeof(buf), "%s%c%s", v, same_line ? ' ' : '\n', (u != nullptr) ? u : "");
                else
                    print_utf8(buf, sizeof(buf), "%s", v);
            }
            else if (u != nullptr)
            {
                if (!detailed)
                    print_utf8(buf, sizeof(buf), "%s", (m->name != nullptr) ? m->name : "");
                else if (m->name != nullptr)
                    print_utf8(buf, sizeof(buf), "%s (%s)", m->name, u);
                else
                    print_utf8(buf, sizeof(buf), "(%s)", u);
            }
            else
                print_utf8(buf, sizeof(buf), "%s", (m->name != nullptr) ? m->name : "");
            s = buf;
        }
        if (s == nullptr)
            s = "";

        // The escaping matters for s: a name such as "A & B" or one with "<" would otherwise be
        // invalid markup. The casts match the argument types to %06lx and %d. The string is
        // allocated by GLib and freed at the end.
        gchar *markup = (font_size > 0) ?
            g_markup_printf_escaped("<span foreground=\"#%06lx\" background=\"#%06lx\" size=\"%d\">%s</span>",
                                    (unsigned long) color.rgb24(), (unsigned long) bg_color.rgb24(), int(font_size), s) :
            g_markup_printf_escaped("<span foreground=\"#%06lx\" background=\"#%06lx\">%s</span>",
                                    (unsigned long) color.rgb24(), (unsigned long) bg_color.rgb24(), s);

        GtkLabel *label = GTK_LABEL(gtk_widget);
        gtk_label_set_markup(label, markup);

        // Justification arranges the lines of a multi-line text among themselves, while the
        // alignment below places the whole block. An halign from 0.3 to 0.6 centres the lines, and
        // a negative one fills them.
        GtkJustification j;
        if (halign < 0.0f)
            j = GTK_JUSTIFY_FILL;
        else if (halign < 0.3f)
            j = GTK_JUSTIFY_LEFT;
        else if (halign > 0.6f)
            j = GTK_JUSTIFY_RIGHT;
        else
            j = GTK_JUSTIFY_CENTER;
        gtk_label_set_justify(label, j);
        gtk_misc_set_alignment(GTK_MISC(gtk_widget), halign, valign);
        g_free(markup);
    }
}
