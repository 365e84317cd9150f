/*
 * Keeps four padding sizes and fills them from widget attributes.
 */
#include <ui/padding.h>

#include <ui/numbers.h>

namespace urx
{
    Padding::Padding():
        pad_left(0), pad_right(0), pad_top(0), pad_bottom(0)
    {
    }

    // The result tells whether the attribute is a padding one; it is true even when the value
    // fails to parse, and the old size then stays.
    bool Padding::set(widget_attribute_t id, const char *value)
    {
        size_t *dst;
        switch (id)
        {
            case A_PAD_LEFT: dst = &pad_left; break;
            case A_PAD_TOP: dst = &pad_top; break;
            case A_PAD_RIGHT: dst = &pad_right; break;
            case A_PAD_BOTTOM: dst = &pad_bottom; break;
            default:
                return false;
        }
        int64_t v;
        if (parse_int(value, &v))
            *dst = size_t(v);
        return true;
    }
}
