#ifndef URX_CORE_COLOR_H_
#define URX_CORE_COLOR_H_

#include <stddef.h>
#include <stdint.h>

namespace urx
{
    // A colour kept in RGB and HSL form, converted lazily: the mask tells
    // which form is current. A is transparency (0 opaque), which no
    // conversion touches. Owned by one thread: reads convert in place.
    class Color
    {
        private:
            enum mask_t
            {
                M_RGB = 1 << 0,
                M_HSL = 1 << 1
            };

            mutable float  R, G, B;
            mutable float  H, S, L;
            mutable size_t mask;
            float          A;

        public:
            Color();
            Color(float r, float g, float b);
            explicit Color(uint32_t rgb);
            Color(const Color &c);
            Color &operator=(const Color &c)
            {
                copy(c);
                return *this;
            }

        public:
            void copy(const Color &c);

            float red() const
            {
                check_rgb();
                return R;
            }
            float green() const
            {
                check_rgb();
                return G;
            }
            float blue() const
            {
                check_rgb();
                return B;
            }
            void get_rgb(float &r, float &g, float &b) const;
            void set_rgb(float r, float g, float b);

            float lightness() const
            {
                check_hsl();
                return L;
            }
            void get_hsl(float &h, float &s, float &l) const;
            void set_hsl(float h, float s, float l);
            void lightness(float l);

            float alpha() const { return A; }
            void  alpha(float a) { A = a; }

            void check_rgb() const;
            void check_hsl() const;
            void calc_rgb() const;
            void calc_hsl() const;

            // RGB = (this - c) * k + c.
            void blend(const Color &c, float k);
            void blend(float r, float g, float b, float k);
            // This = c1 * k + c2 * (1 - k), opaque.
            void blend(const Color &c1, const Color &c2, float k);
            // RGB * (1 - k).
            void darken(float k);
            // Each channel c becomes (1 - c) * (1 - k) + c: k = 0 gives white.
            void lighten(float k);

            // "#" and three hexadecimal fields of `digits` (1..4) digits;
            // the characters written, 0 when digits or len do not fit.
            size_t format_rgb(char *buf, size_t len, size_t digits) const;
            // 0xRRGGBB, channels clamped to 0..1.
            uint32_t rgb24() const;
    };
}

#endif // URX_CORE_COLOR_H_
