#ifndef URX_CONTAINER_LV2_SHARED_LV2_INLINE_DISPLAY_H_
#define URX_CONTAINER_LV2_SHARED_LV2_INLINE_DISPLAY_H_

#include <stdint.h>
#include <lv2/core/lv2.h>

// The inline-display extension that some hosts offer to show a small picture
// of a plug-in in their mixer strip. Debian's LV2 headers do not carry it, so
// the few pieces this system uses are declared here, laid out as hosts expect.

#define LV2_INLINEDISPLAY_URI         "http://harrisonconsoles.com/lv2/inlinedisplay"
#define LV2_INLINEDISPLAY_PREFIX      LV2_INLINEDISPLAY_URI "#"
#define LV2_INLINEDISPLAY__interface  LV2_INLINEDISPLAY_PREFIX "interface"
#define LV2_INLINEDISPLAY__queue_draw LV2_INLINEDISPLAY_PREFIX "queue_draw"

extern "C"
{
    typedef void *LV2_Inline_Display_Handle;

    // A finished picture: cairo ARGB32 rows that stay valid until the next
    // render call.
    typedef struct
    {
            unsigned char *data;
            int            width;
            int            height;
            int            stride; // bytes per row
    } LV2_Inline_Display_Image_Surface;

    // Host feature: asks the host to call render soon.
    typedef struct
    {
            LV2_Inline_Display_Handle handle;
            void (*queue_draw)(LV2_Inline_Display_Handle handle);
    } LV2_Inline_Display;

    // Plug-in extension data: draws at most max_width x max_height pixels.
    typedef struct
    {
            LV2_Inline_Display_Image_Surface *(*render)(LV2_Handle instance, uint32_t max_width, uint32_t max_height);
    } LV2_Inline_Display_Interface;
}

#endif // URX_CONTAINER_LV2_SHARED_LV2_INLINE_DISPLAY_H_
