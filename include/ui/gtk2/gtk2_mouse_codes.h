#ifndef URX_UI_GTK2_GTK2_MOUSE_CODES_H_
#define URX_UI_GTK2_GTK2_MOUSE_CODES_H_

#include <stddef.h>

namespace urx
{
    // Any thread: GDK's event codes to the toolkit-independent mouse codes
    // of the graph objects (decode) and back (encode). Codes that have no
    // counterpart are dropped (state bits) or give 0.
    size_t gtk2_decode_mcf(size_t state);
    size_t gtk2_encode_mcf(size_t flags);
    size_t gtk2_decode_mcb(size_t button);
    size_t gtk2_encode_mcb(size_t code);
    size_t gtk2_decode_mcd(size_t direction);
    size_t gtk2_encode_mcd(size_t code);
}

#endif // URX_UI_GTK2_GTK2_MOUSE_CODES_H_
