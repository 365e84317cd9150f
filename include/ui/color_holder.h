#ifndef URX_UI_COLOR_HOLDER_H_
#define URX_UI_COLOR_HOLDER_H_

#include <stddef.h>
#include <core/color.h>
#include <ui/color_names.h>
#include <ui/widget_attributes.h>

namespace urx
{
    class IUIPort;
    class IWidget;
    class Theme;

    // The colour of one widget part: a theme colour, replaced by a colour
    // attribute, or kept in step with up to six ports carrying its red,
    // green, blue, hue, saturation and lightness.
    class ColorHolder: public Color
    {
        public:
            enum component_t
            {
                COMP_COLOR,
                COMP_RED,
                COMP_GREEN,
                COMP_BLUE,
                COMP_HUE,
                COMP_SAT,
                COMP_LIGHT,
                COMP_TOTAL
            };

            static const size_t NO_ATTRIBUTE = size_t(-1);

        private:
            IWidget *owner;
            IUIPort *ports[COMP_TOTAL];      // index 0 unused
            size_t   attributes[COMP_TOTAL]; // NO_ATTRIBUTE for none

        public:
            ColorHolder();
            explicit ColorHolder(const Color &c);
            ColorHolder(Theme &theme, const char *text);
            ColorHolder(Theme &theme, color_t id);

        public:
            // UI thread: the theme's colour for a text or an id.
            void set(Theme &theme, const char *text);
            void set(Theme &theme, color_t id);

            // UI thread: the owner whose attributes and notifications drive
            // this colour, the attribute of the colour text and the six
            // component-port attributes (NO_ATTRIBUTE for none). With an
            // editor the colour starts from its theme's dflt.
            void init(IWidget *owner, color_t dflt, size_t color,
                      size_t red, size_t green, size_t blue,
                      size_t hue, size_t saturation, size_t lightness);

            // UI thread: true when the attribute was one of this holder's.
            bool set(widget_attribute_t id, const char *value);
            // UI thread (the owner's notify): true when the port is one of
            // the component ports; the colour and the other ports follow it.
            bool notify(IUIPort *port);
    };
}

#endif // URX_UI_COLOR_HOLDER_H_
