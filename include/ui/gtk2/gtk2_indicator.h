#ifndef URX_UI_GTK2_GTK2_INDICATOR_H_
#define URX_UI_GTK2_GTK2_INDICATOR_H_

#include <stddef.h>
#include <cairo.h>
#include <ui/color_holder.h>
#include <ui/gtk2/gtk2_custom_widget.h>

namespace urx
{
    class IUIPort;

    // The seven-segment display of the layout element "indicator": a port's
    // value in a fixed number of character cells, formatted by the
    // "format" attribute as a decimal number, an integer or a time
    // interval. Values that do not fit show overflow marks, an unusable
    // format all segments lit. GTK main thread only.
    class Gtk2Indicator: public Gtk2CustomWidget
    {
        public:
            // One element of a format: a number ('f', 'i'), a time field
            // ('D', 'H', 'M', 'S', 'h', 'u') or a separator ('.', ':').
            struct item_t
            {
                    char type;
                    long digits;
                    long precision;
            };

            // A text of bounded capacity; appending past it fails and
            // appends nothing.
            struct buffer_t
            {
                    char  *data;
                    size_t length;
                    size_t capacity;
            };

            enum flags_t
            {
                F_SIGN       = 0x1,  // a sign position is reserved
                F_PLUS       = 0x2,  // positive values show "+"
                F_PAD_ZERO   = 0x4,  // padding with "0"
                F_FIXED_FRAC = 0x8,  // the fraction has exactly the precision
                F_NO_ZERO    = 0x10, // no "0" before the point below 1
                F_DOT        = 0x20, // the point even without fraction digits
                F_FILL_FRAC  = 0x40  // fraction digits fill every free cell
            };

            static const size_t MAX_ITEMS = 16;

        protected:
            ColorHolder color;      // display and unlit segments
            ColorHolder text_color; // lit segments
            ColorHolder bg_color;
            IUIPort    *port;
            float       value;
            long        type;   // 0 none, 1 decimal, 2 integer, 3 time
            size_t      digits; // character cells
            size_t      item_count;
            size_t      flags;
            item_t      items[MAX_ITEMS];

        public:
            explicit Gtk2Indicator(plugin_ui *ui);
            virtual ~Gtk2Indicator();

        public:
            virtual void notify(IUIPort *port);
            virtual void set(widget_attribute_t att, const char *text);
            using Gtk2Widget::set;
            using Gtk2CustomWidget::draw;
            virtual void draw(cairo_t *cr);
            virtual void resize(size_t &w, size_t &h);

        public:
            // A base-10 number that must start with a digit.
            static bool parseLong(char *s, char **end, long *out);
            // True when the format is usable.
            bool        parseFormat(const char *text);
            void        drawDigit(cairo_t *cr, int x, int y, char ch, char mod);
            bool        formatInt(buffer_t &buf, item_t *item, long value);
            bool        formatFloat(buffer_t &buf, item_t *item, double value);
            bool        formatTimeInterval(buffer_t &buf, item_t *item, double value);
            static bool append_buf(buffer_t &buf, char c);
            static bool append_buf(buffer_t &buf, const char *text);
            static bool append_buf(buffer_t &buf, const char *text, size_t len);
            // The cells' text of a value, at most len - 1 characters.
            void format(double value, char *out, size_t len);

        private:
            bool        add_item(char type, long count);
            static bool append_n(buffer_t &buf, char c, long count);
    };
}

#endif // URX_UI_GTK2_GTK2_INDICATOR_H_
