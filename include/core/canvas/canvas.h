#ifndef URX_CORE_CANVAS_CANVAS_H_
#define URX_CORE_CANVAS_CANVAS_H_

#include <stddef.h>
#include <stdint.h>

namespace urx
{
    class Color;

    // A finished drawing: native-endian 32-bit ARGB words, alpha in the top
    // byte, colour premultiplied by alpha.
    struct canvas_data_t
    {
            size_t   width;
            size_t   height;
            size_t   stride; // bytes per row
            uint8_t *pixels;
    };

    // Drawing interface of the inline display; processing code needs no
    // drawing library. Used by one thread at a time.
    class ICanvas
    {
        protected:
            canvas_data_t data;

        public:
            ICanvas();
            virtual ~ICanvas();

            ICanvas(const ICanvas &)            = delete;
            ICanvas &operator=(const ICanvas &) = delete;

        public:
            // Prepares a drawing of that size.
            virtual bool init(size_t width, size_t height);
            virtual void destroy();
            // Components 0..1; a is transparency (0 opaque).
            virtual void set_color(float r, float g, float b, float a);
            virtual void set_color_rgb(uint32_t rgb);
            virtual void set_color_rgb(uint32_t rgb, float a);
            // Transparency in bits 24-31: 0x00 opaque, 0xFF fully transparent.
            virtual void set_color_argb(uint32_t argb);
            virtual void set_color(const Color &c);
            virtual void set_line_width(float w);
            virtual void line(float x1, float y1, float x2, float y2);
            // A closed area, filled and outlined; the current colour ends at stroke.
            virtual void draw_poly(float *x, float *y, size_t n, const Color &stroke, const Color &fill);
            virtual void paint();
            // Returns the previous setting.
            virtual bool set_anti_aliasing(bool on);
            virtual void draw_lines(float *x, float *y, size_t n);
            virtual void circle(long x, long y, long r);
            virtual void radial_gradient(long x, long y, const Color &c1, const Color &c2, long r);

        public:
            size_t width() const { return data.width; }
            size_t height() const { return data.height; }
    };
}

#endif // URX_CORE_CANVAS_CANVAS_H_
