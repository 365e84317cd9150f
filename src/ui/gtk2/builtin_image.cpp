/*
 * Decodes PNG images that are stored in memory as entries of a resource table. load_image() finds
 * the entry by name and has cairo pull the bytes through a callback, with a cursor tracking what
 * is left. The table has to end with a RESOURCE_END entry, as nothing else bounds the search.
 */
#include <ui/gtk2/builtin_image.h>

#include <string.h>

namespace urx
{
    namespace
    {
        struct read_cursor_t
        {
                const unsigned char *data;
                size_t               left;
        };

        // cairo's read callback: never past the stored bytes.
        cairo_status_t load_builtin_function(void *closure, unsigned char *dst, unsigned int length)
        {
            read_cursor_t *c = static_cast<read_cursor_t *>(closure);
            // A short read is an error, not a partial copy: with 10 bytes left, a request for 8
            // succeeds and a following one for 4 fails.
            if (c->left < length)
                return CAIRO_STATUS_READ_ERROR;
            memcpy(dst, c->data, length);
            c->data += length;
            c->left -= length;
            return CAIRO_STATUS_SUCCESS;
        }
    }

    cairo_surface_t *load_image(const char *name, const resource_t *table)
    {
        if ((name == nullptr) || (table == nullptr))
            return nullptr;

        for (const resource_t *r = table; r->type != RESOURCE_END; ++r)
        {
            if ((r->type != RESOURCE_PNG) || (r->id == nullptr) || (strcmp(r->id, name) != 0))
                continue;

            read_cursor_t    cursor = { static_cast<const unsigned char *>(r->data), r->size };
            cairo_surface_t *s      = cairo_image_surface_create_from_png_stream(load_builtin_function, &cursor);
            // cairo reports failure through an error surface, not null, so the status has to be
            // checked. On success the caller owns the surface and has to destroy it.
            if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
            {
                cairo_surface_destroy(s);
                return nullptr;
            }
            return s;
        }
        return nullptr;
    }
}
