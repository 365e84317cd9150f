#ifndef URX_UI_THEME_H_
#define URX_UI_THEME_H_

#include <ui/color_names.h>
#include <ui/resource.h>

namespace urx
{
    class Color;

    // Named colours of the editor, loaded from the builtin "theme.xml".
    // A later definition of a name hides an earlier one.
    class Theme
    {
        public:
            struct color_data_t;

        private:
            color_data_t *head; // newest first

        public:
            Theme();
            ~Theme();

            Theme(const Theme &)            = delete;
            Theme &operator=(const Theme &) = delete;

        public:
            // UI thread: reads the document through the theme handlers; false
            // only when it does not exist or memory runs out in the reader.
            bool load(const char *name, const resource_set_t *resources = &builtin_resource_set);
            // UI thread: frees every colour.
            void clear();

            // UI thread: a colour text ("#rgb", "@hsl" or a colour name) into
            // dst. On failure dst becomes "default", or black without one,
            // and the result is false.
            bool getColor(const char *text, Color *dst);
            bool getColor(color_t id, Color *dst);
            // UI thread: copies the newest colour of that name.
            bool findColor(const char *name, Color *dst);

            // UI thread: defines a colour from an "#rgb" or "@hsl" text.
            bool addColor(const char *name, const char *text);
            bool addColor(const char *name, const Color &c);
            bool addColor(const char *name, const Color *c);

        public:
            // Colour texts: n hex digits per component, d / (16^n - 1).
            static bool parseRGBColor(const char *text, Color *dst);
            static bool parseHSLColor(const char *text, Color *dst);
            static bool getComponents(const char *text, float &c1, float &c2, float &c3);
            // -1 when a character is not a hex digit or the digits are
            // more than MAX_COMPONENT_DIGITS.
            static long readComponent(const char *text, size_t digits);

            // Hex digits of one component that a long holds without its
            // sign bit: 15 in 64-bit builds, 7 in 32-bit ones.
            static constexpr size_t MAX_COMPONENT_DIGITS = (sizeof(long) * 8 - 1) / 4;
    };
}

#endif // URX_UI_THEME_H_
