#ifndef URX_UI_GTK2_BUILTIN_IMAGE_H_
#define URX_UI_GTK2_BUILTIN_IMAGE_H_

#include <cairo.h>
#include <ui/resource.h>

namespace urx
{
    // Any thread: a PNG image of the builtin resources (or of another
    // table) as a new cairo image surface that the caller destroys; null
    // when no PNG row has that name or its bytes do not decode, so that
    // callers never paint cairo's error surface.
    cairo_surface_t *load_image(const char *name, const resource_t *table = builtin_resources);
}

#endif // URX_UI_GTK2_BUILTIN_IMAGE_H_
