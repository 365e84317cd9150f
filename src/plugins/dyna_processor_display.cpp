/*
 * Draws the transfer curves and the current level dots on a small canvas. publish_display copies
 * the state that the picture needs into a slot and publishes it, and inline_display reads the
 * published copy without touching the running processors. It paints background and grid first,
 * then the curves, then the dots, so that later layers lie on top. Both drawing helpers rely on
 * the axes built there, and draw_curves also on the buffer allocated just before.
 */
#include <plugins/dyna_processor.h>

#include <math.h>

#include <core/canvas/canvas.h>
#include <core/color.h>
#include <dsp/dsp.h>

namespace urx
{
    namespace
    {
        // Curve colours by mode * 2 + channel.
        const uint32_t c_colors[] = {
            0x00C0FF, 0x00C0FF, // mono
            0x00C0FF, 0x00C0FF, // stereo
            0xFF0000, 0x00FFFF, // left, right
            0x00C0FF, 0x00CC00  // mid, side
        };

        constexpr float AXIS_MIN   = 0.00025f;  // -72 dB, left and bottom edges
        constexpr float AXIS_MAX   = 15.84893f; // +24 dB, right and top edges
        // Scales a level so that AXIS_MIN becomes 1, whose logarithm is 0: the left and bottom
        // edges need no further offset.
        constexpr float AXIS_ZERO  = 1.0f / AXIS_MIN;
        constexpr long  DOT_RADIUS = 12; // of the dot's halo
    }

    // Both axes are logarithmic over -72..+24 dB.
    struct dyna_processor_base::axes_t
    {
            float w, h;
            // Pixels per unit of natural logarithm. dy is negative because canvas rows count
            // downwards while levels grow upwards.
            float dx, dy;

            axes_t(float width, float height)
            {
                // About 11.06. On a canvas of 96 by 96 pixels a level of 1.0 therefore lies near x
                // = 72 and y = 24, one pixel per decibel.
                const float span = logf(AXIS_MAX) - logf(AXIS_MIN);
                w                = width;
                h                = height;
                dx               = width / span;
                dy               = -height / span;
            }

            // The level must be above zero, since the logarithm has no finite value there;
            // draw_dots() tests for this first.
            float x(float level) const { return dx * logf(level * AXIS_ZERO); }
            float y(float level) const { return h + dy * logf(level * AXIS_ZERO); }
    };

    // The slot is filled completely before publish(), so a reader does not see a curve paired with
    // the makeup or dot of another moment.
    void dyna_processor_base::publish_display()
    {
        display_state_t *st = display_state.write_slot();
        // The first channel's bypass state stands for the whole plug-in.
        st->bypassing       = channels[0].bypass.bypassing();
        for (size_t i = 0, n = display_channels(); i < n; ++i)
        {
            const channel_t *c = &channels[i];
            c->processor.copy_curve(&st->curves[i]);
            st->makeup[i]  = c->makeup;
            st->dot_in[i]  = c->dot_in;
            st->dot_out[i] = c->dot_out;
        }
        display_state.publish();
    }

    bool dyna_processor_base::inline_display(ICanvas *cv, size_t width, size_t height)
    {
        if ((!ready()) || (cv == nullptr))
            return false;

        // The picture is never taller than wide: a request for 200 by 300 becomes 200 by 200.
        if (height > width)
            height = width;
        if (!cv->init(width, height))
            return false;
        // The axes and buffers use the size the canvas reports, not the one requested.
        const size_t cw = cv->width(), ch = cv->height();
        if ((cw == 0) || (ch == 0))
            return false;
        const axes_t ax{ float(cw), float(ch) };

        // The audio thread goes on meanwhile: only its published copy is
        // read, whole.
        const display_state_t &st        = *display_state.read();
        const bool             bypassing = st.bypassing;
        cv->set_color_rgb((bypassing) ? 0x444444 : 0x000000);
        cv->paint();

        // Grid at -72, -48, -24, 0 and +24 dB.
        cv->set_line_width(1.0f);
        cv->set_color_rgb((bypassing) ? 0xCCCCCC : 0xFFFF00, 0.5f);
        // Each multiplication by AXIS_MAX adds 24 dB. The levels run 0.00025, 0.00396, 0.0628,
        // 0.995 and 15.77; the last is just below AXIS_MAX, so the fifth line is still drawn.
        for (float level = AXIS_MIN; level < AXIS_MAX; level = float(double(level) * AXIS_MAX))
        {
            const float x = ax.x(level), y = ax.y(level);
            cv->line(x, 0.0f, x, ax.h);
            cv->line(0.0f, y, ax.w, y);
        }

        // 1:1 diagonal and the 0 dB axes.
        cv->set_line_width(2.0f);
        cv->set_color_rgb(0x888888);
        // Along this line the output level equals the input level, so a curve below it shows a
        // reduction.
        cv->line(ax.x(AXIS_MIN), ax.y(AXIS_MIN), ax.x(AXIS_MAX), ax.y(AXIS_MAX));
        cv->set_color_rgb((bypassing) ? 0xCCCCCC : 0xFFFFFF);
        cv->line(ax.x(1.0f), 0.0f, ax.x(1.0f), ax.h);
        cv->line(0.0f, ax.y(1.0f), ax.w, ax.y(1.0f));

        // Four rows, one float per pixel column: levels, curve, x and y. The buffer is kept
        // between calls.
        display_buffer = float_buffer_t::reuse(display_buffer, 4, cw);
        if (display_buffer == nullptr)
            return false;

        // The value returned here is handed back to the canvas once the curves and dots are drawn.
        const bool aa = cv->set_anti_aliasing(true);
        cv->set_line_width(2.0f);
        draw_curves(cv, ax, st);
        if (active())
            draw_dots(cv, ax, st);
        cv->set_anti_aliasing(aa);
        return true;
    }

    void dyna_processor_base::draw_curves(ICanvas *cv, const axes_t &ax, const display_state_t &st)
    {
        const size_t w      = display_buffer->items;
        float       *levels = display_buffer->v[0];
        float       *curve  = display_buffer->v[1];
        float       *x      = display_buffer->v[2];
        float       *y      = display_buffer->v[3];

        // Spreads the prepared levels over the columns. A canvas half as wide as CURVE_POINTS
        // takes every second level, a wider one repeats some; since j is below w, the index stays
        // in range.
        for (size_t j = 0; j < w; ++j)
            levels[j] = curve_levels[j * CURVE_POINTS / w];

        const size_t n = display_channels();
        for (size_t i = 0; i < n; ++i)
        {
            st.curves[i].apply(curve, levels, w);
            if (st.makeup[i] != 1.0f)
                dsp::scale(curve, curve, st.makeup[i], w);
            // A NaN of an extreme curve must not reach the canvas.
            dsp::saturate(curve, w);

            // The first pass has a zero y factor and moves x by the input level, the second has a
            // zero x factor and moves y by the curve. y starts at ax.h, the bottom edge, as in
            // axes_t::y.
            dsp::fill_zero(x, w);
            dsp::fill(y, ax.h, w);
            dsp::axis_apply_log(x, y, levels, AXIS_ZERO, ax.dx, 0.0f, w);
            dsp::axis_apply_log(x, y, curve, AXIS_ZERO, 0.0f, ax.dy, w);

            // Grey stands for a bypassed or inactive plug-in. Each mode owns two colours, so the
            // second channel of mode 2 takes entry 5.
            cv->set_color_rgb(((!st.bypassing) && (active())) ? c_colors[mode * 2 + i] : 0xCCCCCC);
            cv->draw_lines(x, y, w);
        }
    }

    void dyna_processor_base::draw_dots(ICanvas *cv, const axes_t &ax, const display_state_t &st)
    {
        const size_t n = display_channels();
        for (size_t i = 0; i < n; ++i)
        {
            const float in = st.dot_in[i], out = st.dot_out[i];
            // Silence has no place on a logarithmic axis.
            if ((!(in > 0.0f)) || (!(out > 0.0f)))
                continue;

            // A dot whose halo lies wholly off the canvas is not drawn; the
            // test also keeps infinities out of the integer conversion.
            const float fx = ax.x(in), fy = ax.y(out);
            const float r = float(DOT_RADIUS);
            if ((!(fx >= -r)) || (!(fx <= ax.w + r)) || (!(fy >= -r)) || (!(fy <= ax.h + r)))
                continue;
            // The casts cut to whole pixels, and the range test above keeps the values small
            // enough for long.
            const long x = long(fx), y = long(fy);

            const uint32_t rgb = (st.bypassing) ? 0xCCCCCC : c_colors[mode * 2 + i];
            Color          centre(rgb), halo(rgb);
            halo.alpha(0.9f);
            cv->radial_gradient(x, y, centre, halo, DOT_RADIUS);
            // The black disc of radius 4 under the coloured one of radius 3 leaves a dark rim one
            // pixel wide, which sets the dot off from its halo.
            cv->set_color_rgb(0x000000);
            cv->circle(x, y, 4);
            cv->set_color_rgb(rgb);
            cv->circle(x, y, 3);
        }
    }
}
