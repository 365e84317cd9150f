/*
 * Ties one colour to a widget, with attribute ids naming its parts and ports carrying single
 * components in and out. init records the owner and the ids and loads the default colour. After
 * that, set either takes the whole colour from text or binds a port to a component, and notify
 * turns a changed port value into a new colour and writes the components back to the bound ports.
 */
#include <ui/color_holder.h>

#include <ui/plugin_ui.h>
#include <ui/theme.h>
#include <ui/ui_port.h>
#include <ui/widget.h>

namespace urx
{
    // Relies on red, green and blue being neighbours in the component enum.
    static inline bool is_rgb(size_t i)
    {
        return (i >= ColorHolder::COMP_RED) && (i <= ColorHolder::COMP_BLUE);
    }

    ColorHolder::ColorHolder():
        owner(nullptr)
    {
        for (size_t i = 0; i < COMP_TOTAL; ++i)
        {
            ports[i]      = nullptr;
            attributes[i] = NO_ATTRIBUTE;
        }
    }

    ColorHolder::ColorHolder(const Color &c):
        ColorHolder()
    {
        copy(c);
    }

    ColorHolder::ColorHolder(Theme &theme, const char *text):
        ColorHolder()
    {
        set(theme, text);
    }

    ColorHolder::ColorHolder(Theme &theme, color_t id):
        ColorHolder()
    {
        set(theme, id);
    }

    void ColorHolder::set(Theme &theme, const char *text)
    {
        theme.getColor(text, this);
    }

    void ColorHolder::set(Theme &theme, color_t id)
    {
        theme.getColor(id, this);
    }

    void ColorHolder::init(IWidget *owner, color_t dflt, size_t color,
                           size_t red, size_t green, size_t blue,
                           size_t hue, size_t saturation, size_t lightness)
    {
        this->owner            = owner;
        attributes[COMP_COLOR] = color;
        attributes[COMP_RED]   = red;
        attributes[COMP_GREEN] = green;
        attributes[COMP_BLUE]  = blue;
        attributes[COMP_HUE]   = hue;
        attributes[COMP_SAT]   = saturation;
        attributes[COMP_LIGHT] = lightness;

        // Without an owner or its UI the ids are still stored, but no default colour is loaded.
        plugin_ui *ui = (owner != nullptr) ? owner->getUI() : nullptr;
        if (ui != nullptr)
            set(ui->theme(), dflt);
    }

    bool ColorHolder::set(widget_attribute_t id, const char *value)
    {
        plugin_ui *ui = (owner != nullptr) ? owner->getUI() : nullptr;
        if ((ui == nullptr) || (id == A_UNKNOWN))
            return false;

        if (size_t(id) == attributes[COMP_COLOR])
        {
            set(ui->theme(), value);
            return true;
        }

        for (size_t i = COMP_RED; i < COMP_TOTAL; ++i)
        {
            if (size_t(id) != attributes[i])
                continue;
            // An unknown port name leaves the component as it was; the search goes on, and ends in
            // false if no other component has this id.
            IUIPort *p = ui->port(value);
            if (p == nullptr)
                continue;
            p->bind(owner);
            ports[i] = p;
            return true;
        }
        return false;
    }

    bool ColorHolder::notify(IUIPort *port)
    {
        size_t i = COMP_RED;
        while ((i < COMP_TOTAL) && (ports[i] != port))
            ++i;
        // A null port would match the first unbound slot, so it is turned away here.
        if ((i >= COMP_TOTAL) || (port == nullptr))
            return false;

        // A NaN never equals the stored component: taking it would notify
        // the ports again and again.
        float v = port->getValue();
        if (v != v)
            return true;

        float c[COMP_TOTAL];
        if (is_rgb(i))
            get_rgb(c[COMP_RED], c[COMP_GREEN], c[COMP_BLUE]);
        else
            get_hsl(c[COMP_HUE], c[COMP_SAT], c[COMP_LIGHT]);
        // Ends the echo: a port notified below that comes back with an unchanged value stops here.
        if (c[i] == v)
            return true;
        c[i] = v;

        // The changed model is written first and the other one derived from it, so that all six
        // components are filled before they go to the ports.
        if (is_rgb(i))
        {
            set_rgb(c[COMP_RED], c[COMP_GREEN], c[COMP_BLUE]);
            get_hsl(c[COMP_HUE], c[COMP_SAT], c[COMP_LIGHT]);
        }
        else
        {
            set_hsl(c[COMP_HUE], c[COMP_SAT], c[COMP_LIGHT]);
            get_rgb(c[COMP_RED], c[COMP_GREEN], c[COMP_BLUE]);
        }

        for (size_t j = COMP_RED; j < COMP_TOTAL; ++j)
            if (ports[j] != nullptr)
                ports[j]->setValue(c[j]);
        // Runs after all values are set, so a listener that reads several ports sees one colour
        // and not a mix.
        for (size_t j = COMP_RED; j < COMP_TOTAL; ++j)
            if (ports[j] != nullptr)
                ports[j]->notifyAll();
        return true;
    }
}
