#ifndef URX_SRC_UI_GTK2_GTK2_BUTTON_BITS_H_
#define URX_SRC_UI_GTK2_GTK2_BUTTON_BITS_H_

#include <stddef.h>

// The controls keep the mouse buttons held as a set of bits, bit
// (1 << GDK button number), so that the left button alone is 0x2.

namespace urx
{
    namespace gtk2
    {
        const size_t BUTTON_LEFT  = 1;
        const size_t BUTTON_RIGHT = 3;

        // The bit of a GDK button number; 0 for numbers beyond the word.
        inline size_t button_bit(size_t button)
        {
            return (button < sizeof(size_t) * 8) ? size_t(1) << button : 0;
        }
    }
}

#endif // URX_SRC_UI_GTK2_GTK2_BUTTON_BITS_H_
