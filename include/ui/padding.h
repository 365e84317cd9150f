#ifndef URX_UI_PADDING_H_
#define URX_UI_PADDING_H_

#include <stddef.h>
#include <ui/widget_attributes.h>

namespace urx
{
    // The four padding attributes of a widget, all 0 at first.
    class Padding
    {
        private:
            size_t pad_left;
            size_t pad_right;
            size_t pad_top;
            size_t pad_bottom;

        public:
            Padding();

        public:
            size_t left() const { return pad_left; }
            size_t right() const { return pad_right; }
            size_t top() const { return pad_top; }
            size_t bottom() const { return pad_bottom; }

            // UI thread: true for "pad_left", "pad_top", "pad_right" and
            // "pad_bottom", even when the number was not taken.
            bool set(widget_attribute_t id, const char *value);
    };
}

#endif // URX_UI_PADDING_H_
