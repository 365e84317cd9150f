/*
 * Keeps a colour as RGB, as HSL or as both, and converts only when the other form is asked for.
 * The bits in mask say which form is current: a setter leaves just its own bit, and check_rgb() or
 * check_hsl() fills in the missing form and adds its bit. Code that reads the components directly
 * must run the matching check first, and code that changes them must reset mask. A lies outside
 * this scheme and is not touched by the conversions.
 */
#include <core/color.h>

#include <stdio.h>

namespace urx
{
    Color::Color():
        Color(0.0f, 0.0f, 0.0f)
    {
    }

    Color::Color(float r, float g, float b):
        R(r), G(g), B(b), H(0.0f), S(0.0f), L(0.0f), mask(M_RGB), A(0.0f)
    {
    }

    Color::Color(uint32_t rgb):
        Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f)
    {
    }

    Color::Color(const Color &c):
        R(c.R), G(c.G), B(c.B), H(c.H), S(c.S), L(c.L), mask(c.mask), A(c.A)
    {
    }

    void Color::copy(const Color &c)
    {
        R    = c.R;
        G    = c.G;
        B    = c.B;
        H    = c.H;
        S    = c.S;
        L    = c.L;
        mask = c.mask & (M_RGB | M_HSL);
        A    = c.A;
    }

    void Color::get_rgb(float &r, float &g, float &b) const
    {
        check_rgb();
        r = R;
        g = G;
        b = B;
    }

    // The HSL values become stale here, which dropping their bit records; A keeps its value.
    void Color::set_rgb(float r, float g, float b)
    {
        R    = r;
        G    = g;
        B    = b;
        mask = M_RGB;
    }

    void Color::get_hsl(float &h, float &s, float &l) const
    {
        check_hsl();
        h = H;
        s = S;
        l = L;
    }

    void Color::set_hsl(float h, float s, float l)
    {
        H    = h;
        S    = s;
        L    = l;
        mask = M_HSL;
    }

    // Needs a valid hue and saturation before it replaces L. RGB loses its bit and is worked out
    // again on the next read.
    void Color::lightness(float l)
    {
        check_hsl();
        L    = l;
        mask = M_HSL;
    }

    // Callable on a const colour, since the conversion only caches another form of the same value.
    void Color::check_rgb() const
    {
        if (!(mask & M_RGB))
            calc_rgb();
    }

    void Color::check_hsl() const
    {
        if (!(mask & M_HSL))
            calc_hsl();
    }

    // One channel of HSL to RGB from its hue position t.
    static float hue_to_channel(float p, float q, float t)
    {
        if (t < 1.0f / 6.0f)
            return p + (q - p) * 6.0f * t;
        if (t < 0.5f)
            return q;
        if (t < 2.0f / 3.0f)
            return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
        return p;
    }

    void Color::calc_rgb() const
    {
        if (mask & M_RGB)
            return;

        // Without saturation the hue has no meaning, and all three channels equal the lightness.
        if (S <= 0.0f)
        {
            R = G = B = L;
        }
        else
        {
            // The channels run between p and q, which lie evenly around L. With H 0.25, S 1 and L
            // 0.5, q is 1 and p is 0; tr of about 0.583 gives R 0.5, H gives G 1, and tb wraps to
            // about 0.917 and gives B 0.
            const float q = (L < 0.5f) ? L * (1.0f + S) : L + S - L * S;
            const float p = 2.0f * L - q;

            // Red and blue sit a third of the hue circle to either side of green. Hue runs from 0
            // to 1 here, so one wrap is enough.
            float tr = H + 1.0f / 3.0f;
            float tb = H - 1.0f / 3.0f;
            if (tr > 1.0f)
                tr -= 1.0f;
            if (tb < 0.0f)
                tb += 1.0f;

            R = hue_to_channel(p, q, tr);
            G = hue_to_channel(p, q, H);
            B = hue_to_channel(p, q, tb);
        }
        mask |= M_RGB;
    }

    void Color::calc_hsl() const
    {
        if (mask & M_HSL)
            return;

        // Both picks return one of the three components unchanged, which is why the exact float
        // comparisons with max below are reliable.
        float max = (R < G) ? ((B < G) ? G : B) : ((B < R) ? R : B);
        float min = (R < G) ? ((B < R) ? B : R) : ((B < G) ? B : G);
        float d   = max - min;

        L = (max + min) * 0.5f;
        // A grey has no hue, and the division by d would fail, so hue and saturation are set to 0.
        if (d == 0.0f)
        {
            H = 0.0f;
            S = 0.0f;
        }
        else
        {
            float h;
            if (R == max)
            {
                h = (G - B) / d;
                // Hues between magenta and red come out negative and are moved up one turn: R 1, G
                // 0, B 0.5 gives -0.5, then 5.5, and H of about 0.917.
                if (G < B)
                    h += 6.0f;
            }
            else if (G == max)
                h = (B - R) / d + 2.0f;
            else
                h = (R - G) / d + 4.0f;

            H = h / 6.0f;
            // Two forms are needed because the largest possible d shrinks towards both black and
            // white. For R 1, G 0.5, B 0 the lightness is 0.5, so the second form applies and S is
            // 1.
            S = (L < 0.5f) ? d / (2.0f * L) : d / (2.0f - 2.0f * L);
        }
        mask |= M_HSL;
    }

    // k is the share of this colour that remains: 1 keeps it, 0 gives c. With R 1 against c.R 0
    // and k 0.25, R becomes 0.25. A is left as it was.
    void Color::blend(const Color &c, float k)
    {
        check_rgb();
        c.check_rgb();
        R    = (R - c.R) * k + c.R;
        G    = (G - c.G) * k + c.G;
        B    = (B - c.B) * k + c.B;
        mask = M_RGB;
    }

    void Color::blend(float r, float g, float b, float k)
    {
        check_rgb();
        R    = (R - r) * k + r;
        G    = (G - g) * k + g;
        B    = (B - b) * k + b;
        mask = M_RGB;
    }

    // Here k is the share of c1. Unlike the other two overloads this one builds a fresh colour, so
    // A is reset to 0.
    void Color::blend(const Color &c1, const Color &c2, float k)
    {
        c1.check_rgb();
        c2.check_rgb();
        R    = (c1.R - c2.R) * k + c2.R;
        G    = (c1.G - c2.G) * k + c2.G;
        B    = (c1.B - c2.B) * k + c2.B;
        H    = 0.0f;
        S    = 0.0f;
        L    = 0.0f;
        mask = M_RGB;
        A    = 0.0f;
    }

    // k is the part taken away: 0.25 turns a channel of 0.8 into 0.6, and 1 gives black.
    void Color::darken(float k)
    {
        check_rgb();
        const float m = 1.0f - k;
        R *= m;
        G *= m;
        B *= m;
        mask = M_RGB;
    }

    void Color::lighten(float k)
    {
        check_rgb();
        const double m = 1.0 - k;
        R              = float((1.0 - R) * m + R);
        G              = float((1.0 - G) * m + G);
        B              = float((1.0 - B) * m + B);
        mask           = M_RGB;
    }

    // A channel scaled to an integer field, clamped so that out-of-range
    // and NaN components cannot overflow the conversion.
    static unsigned int channel_to_int(float c, unsigned int scale)
    {
        if (!(c > 0.0f))
            return 0;
        if (c >= 1.0f)
            return scale;
        // The fraction is cut off, not rounded: 0.5 at scale 255 is 127.5 and gives 127.
        return static_cast<unsigned int>(c * scale);
    }

    size_t Color::format_rgb(char *buf, size_t len, size_t digits) const
    {
        static const char * const formats[] = {
            "#%01x%01x%01x",
            "#%02x%02x%02x",
            "#%03x%03x%03x",
            "#%04x%04x%04x"
        };
        static const unsigned int scales[] = { 0xf, 0xff, 0xfff, 0xffff };

        // The text needs a '#', three fields and the NUL, so two digits take 8 bytes and return 7.
        // A refused call returns 0 and leaves buf untouched.
        if ((digits < 1) || (digits > 4) || (buf == nullptr) || (len < 3 * digits + 2))
            return 0;

        check_rgb();
        const unsigned int scale = scales[digits - 1];
        int                n     = snprintf(buf, len, formats[digits - 1],
                                            channel_to_int(R, scale), channel_to_int(G, scale), channel_to_int(B, scale));
        return (n > 0) ? size_t(n) : 0;
    }

    // Packs red into bits 16 to 23, green into 8 to 15 and blue into 0 to 7, without A: (1, 0.5,
    // 0) gives 0xff7f00.
    uint32_t Color::rgb24() const
    {
        check_rgb();
        return (channel_to_int(R, 0xff) << 16) | (channel_to_int(G, 0xff) << 8) | channel_to_int(B, 0xff);
    }
}
