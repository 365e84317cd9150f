/*
 * Draws a level meter as a row of small segments for one or two channels, with a numeric readout.
 * Work is split in time: notify() just stores the newest port values, while a timer moves the
 * displayed levels toward them and asks for a redraw, so the decay does not depend on how often
 * ports report. set() notes which settings were given by hand; end() must come after it, to fill
 * in the others from the first port's metadata. draw() then compares each segment's interval of
 * values with the level.
 */
#include <ui/gtk2/gtk2_meter.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <strings.h>
#include <metadata/port.h>
#include <metadata/units.h>
#include <ui/numbers.h>
#include <ui/plugin_ui.h>
#include <ui/ui_port.h>

namespace urx
{
    // Ballistics and repaint rate: 20 ticks per second.
    static const guint  METER_PERIOD_MS = 50;
    // Enough for the longest text of format_meter(): 19 digits, a sign and the terminator.
    static const size_t METER_TEXT_SIZE = 32;
    // The widest readout the size is reserved for.
    static const char * const METER_TEXT_SAMPLE = "-99.9";

    // ui must not be null, since its theme is read in the initializer list.
    Gtk2Meter::Gtk2Meter(plugin_ui *ui):
        Gtk2CustomWidget(ui, W_METER, GTK_TYPE_WIDGET),
        min(0.0f), max(10.0f), balance(0.0f), angle(0),
        meter_width(20), meter_height(192), flags(F_TEXT), type(MT_PEAK), format(0), border(2),
        bg_color(ui->theme(), C_BACKGROUND), glass_color(ui->theme(), C_GLASS),
        timer(0)
    {
        for (size_t i = 0; i < 4; ++i)
            ports[i] = nullptr;
        for (size_t c = 0; c < 2; ++c)
            peak[c] = rms[c] = value[c] = 0.0f;

        const size_t none = ColorHolder::NO_ATTRIBUTE;
        color.init(this, C_GREEN, A_COLOR, none, none, none, A_HUE_ID, A_SAT_ID, A_LIGHT_ID);
        color2.init(this, C_GREEN, A_COLOR2, none, none, none, A_HUE2_ID, A_SAT2_ID, A_LIGHT2_ID);

        timer = g_timeout_add(METER_PERIOD_MS, redraw_meter, this);
    }

    Gtk2Meter::~Gtk2Meter()
    {
        // The timer holds a bare pointer to this object, so it must be removed first; a later tick
        // would call into freed memory.
        if (timer != 0)
        {
            g_source_remove(timer);
            timer = 0;
        }
        ports[0] = nullptr;
        ports[1] = nullptr;
    }

    gboolean Gtk2Meter::redraw_meter(gpointer data)
    {
        Gtk2Meter *self = static_cast<Gtk2Meter *>(data);
        self->update_peaks();
        self->markRedraw();
        // TRUE keeps the timer alive; FALSE would remove it and freeze the display.
        return TRUE;
    }

    void Gtk2Meter::notify(IUIPort *port)
    {
        for (size_t c = 0; c < 2; ++c)
        {
            if (port == ports[c])
                value[c] = port->getValue();
            // Ports 2 and 3 switch channels 0 and 1 on from a value of 0.5 upward. The two
            // inactive bits are neighbours, so the shift by c picks the channel's own.
            if (port == ports[2 + c])
            {
                if (port->getValue() >= 0.5f)
                    flags &= ~(size_t(F_INACTIVE) << c);
                else
                    flags |= size_t(F_INACTIVE) << c;
            }
        }
        color.notify(port);
        color2.notify(port);
        IWidget::notify(port);
    }

    void Gtk2Meter::set(widget_attribute_t att, const char *text)
    {
        switch (att)
        {
            case A_ID:
            case A_ID2:
            case A_ACTIVITY_ID:
            case A_ACTIVITY2_ID:
            {
                // Slots 0 and 1 hold the level ports, 2 and 3 the activity ports, the layout
                // notify() relies on.
                size_t i = (att == A_ID) ? 0 : (att == A_ID2) ? 1 :
                    (att == A_ACTIVITY_ID)                    ? 2 :
                                                                3;
                ports[i] = ui->port(text);
                if (ports[i] != nullptr)
                    ports[i]->bind(this);
                break;
            }
            case A_MIN:
            case A_MAX:
            {
                float v;
                if (parse_float(text, &v))
                {
                    if (att == A_MIN)
                        min = v;
                    else
                        max = v;
                    // Marks the limit as set by hand, so that end() does not replace it with the
                    // port's.
                    flags |= (att == A_MIN) ? F_MIN : F_MAX;
                }
                break;
            }
            case A_BALANCE:
            {
                float v;
                if (parse_float(text, &v))
                {
                    // The peaks start at the balance point as well, so that the bar grows from
                    // there and not from 0.
                    balance = peak[0] = peak[1] = v;
                    flags |= F_BALANCE;
                }
                break;
            }
            case A_ANGLE:
            {
                int64_t v;
                if (parse_int(text, &v))
                    angle = long(v % 4);
                break;
            }
            case A_WIDTH:
            case A_HEIGHT:
            {
                // A bar of no length or thickness is no meter; a negative
                // number would wrap into an endless segment loop.
                int64_t v;
                if (parse_int(text, &v) && (v > 0))
                    ((att == A_WIDTH) ? meter_width : meter_height) = size_t(v);
                break;
            }
            case A_BORDER:
            {
                int64_t v;
                if (parse_int(text, &v))
                    border = size_t(v);
                break;
            }
            case A_STEREO:
            case A_TEXT:
            case A_REVERSIVE:
            {
                size_t bit = (att == A_STEREO) ? F_STEREO : (att == A_TEXT) ? F_TEXT :
                                                                              F_REVERSIVE;
                if (parse_bool(text))
                    flags |= bit;
                else
                    flags &= ~bit;
                break;
            }
            case A_LOGARITHMIC:
                if (parse_bool(text))
                    flags |= F_LOG;
                else
                    flags &= ~size_t(F_LOG);
                flags |= F_LOG_SET;
                break;
            case A_TYPE:
                if (strcasecmp(text, "vu") == 0)
                    type = MT_VU;
                else if (strcasecmp(text, "peak") == 0)
                    type = MT_PEAK;
                else if (strcasecmp(text, "rms_peak") == 0)
                    type = MT_RMS_PEAK;
                break;
            default:
                // Each holder takes only attributes it knows, so the first to accept ends the
                // search and the base class gets the rest.
                if (padding.set(att, text))
                    break;
                if (color.set(att, text))
                    break;
                if (color2.set(att, text))
                    break;
                Gtk2Widget::set(att, text);
                break;
        }
    }

    // Settles what the attributes left open. For the logarithmic scale an explicit attribute comes
    // first, then the meter type, then the port's flag or unit. Without metadata the limits keep
    // their present values and format stays 0, which prints plain numbers.
    void Gtk2Meter::end()
    {
        if ((!(flags & F_LOG_SET)) && ((type == MT_VU) || (type == MT_RMS_PEAK)))
            flags |= F_LOG | F_LOG_SET;
        if (type == MT_RMS_PEAK)
            flags |= F_RMS;

        const port_t *p = (ports[0] != nullptr) ? ports[0]->metadata() : nullptr;
        if (p == nullptr)
            return;
        if ((!(flags & F_MIN)) && (p->flags & FLAG_LOWER))
            min = p->min;
        if ((!(flags & F_MAX)) && (p->flags & FLAG_UPPER))
            max = p->max;
        if (!(flags & F_LOG_SET))
        {
            if ((p->flags & FLAG_LOG) || is_decibel_unit(p->unit))
                flags |= F_LOG;
            else
                flags &= ~size_t(F_LOG);
        }
        // Chosen by unit and not by type: formats 2 and 3 make format_meter() convert a gain to a
        // logarithmic figure, 1 prints the number as it is.
        if (flags & F_LOG)
            format = ((p->unit == UNIT_DB) || (p->unit == UNIT_GAIN_AMP)) ? 3 :
                (p->unit == UNIT_GAIN_POW)                                ? 2 :
                                                                            1;
    }

    // Runs once per timer tick and gives the levels their motion. A peak jumps outward at once and
    // returns by half the remaining distance: after a drop from 1 to 0 it shows 0.5, 0.25, 0.125.
    void Gtk2Meter::update_peaks()
    {
        for (size_t c = 0; c < channels(); ++c)
        {
            float v = value[c];
            if (!(flags & F_BALANCE))
            {
                if (v > peak[c])
                    peak[c] = v;
                else
                    peak[c] += (v - peak[c]) * 0.5f;
            }
            else if (v > balance)
            {
                // With a balance point, outward means away from it: above it a higher value is
                // taken at once, in the branch below a lower one is.
                if (v >= peak[c])
                    peak[c] = v;
                else
                    peak[c] += (v - peak[c]) * 0.5f;
            }
            else
            {
                if (peak[c] > v)
                    peak[c] = v;
                else
                    peak[c] += (v - peak[c]) * 0.5f;
            }

            // A smoothed magnitude, without squaring. It rises by a tenth of the distance and
            // falls by half: a steady 1 gives 0.1, then 0.19, and silence halves it at each tick.
            float a = fabsf(v);
            if (a > rms[c])
                rms[c] += (a - rms[c]) * 0.1f;
            else
                rms[c] += (a - rms[c]) * 0.5f;
            if (rms[c] < 0.0f)
                rms[c] = 0.0f;
        }
    }

    // Value at the border before segment i of n; i = n gives max. On the logarithmic scale the
    // borders have equal ratios: from 0.001 to 1, the middle one is 0.0316. Limits at or below 0
    // have no logarithm and are raised to 0.000001.
    float Gtk2Meter::get_value(size_t i, size_t n) const
    {
        if (n == 0)
            n = 1;
        if (flags & F_LOG)
        {
            float lo = logf((min > 0.000001f) ? min : 0.000001f);
            float hi = logf((max > 0.000001f) ? max : 0.000001f);
            return expf(lo + (hi - lo) * float(i) / float(n));
        }
        return min + (max - min) / float(n) * float(i);
    }

    // VU and RMS meters colour a segment by its upper end e1, in fixed bands: up to 0.5011872 the
    // channel's colour, darkened in the two lowest bands, then yellow up to 1 and red beyond.
    // Other types use yellow just for segments that touch the balance point.
    void Gtk2Meter::get_color(size_t channel, float e0, float e1, ColorHolder &out)
    {
        const ColorHolder &cc = (channel > 0) ? color2 : color;
        if ((type == MT_VU) || (type == MT_RMS_PEAK))
        {
            if (e1 <= 0.0000158489319246f)
            {
                out.copy(cc);
                out.darken(0.5f);
            }
            else if (e1 <= 0.0039810715f)
            {
                out.copy(cc);
                out.darken(0.25f);
            }
            else if (e1 <= 0.5011872f)
                out.copy(cc);
            else if (e1 <= 1.0f)
                ui->theme().getColor(C_YELLOW, &out);
            else
                ui->theme().getColor(C_RED, &out);
        }
        else if ((flags & F_BALANCE) && (e0 <= balance) && (balance <= e1))
            ui->theme().getColor(C_YELLOW, &out);
        else
            out.copy(cc);
    }

    void Gtk2Meter::format_meter(float x, char *buf, size_t len) const
    {
        float a = fabsf(x);
        if ((format == 2) || (format == 3))
        {
            // Levels too large or too small for a useful figure are caught before the logarithm,
            // which would give minus infinity for 0.
            if (a >= 1000000.0f)
            {
                snprintf(buf, len, "+inf");
                return;
            }
            if (!(a >= 0.000001f)) // also a level that is not a number
            {
                snprintf(buf, len, "-inf");
                return;
            }
            // A level of 0.5 gives -6.02 in format 3 and -3.01 in format 2. The magnitude is taken
            // again, because the number of decimals depends on the converted figure.
            x = logf(a) * ((format == 3) ? 8.6858892f : 4.3429446f);
            a = fabsf(x);
        }

        // Decimals shrink as the number grows, which keeps the text short: 6.02, 12.0, 120. The
        // last bound keeps the conversion to a 64-bit long in range.
        if (a < 10.0f)
            snprintf(buf, len, "%.2f", x);
        else if (a < 100.0f)
            snprintf(buf, len, "%.1f", x);
        else if (a < 9.2e18f)
            snprintf(buf, len, "%ld", long(x));
        else // beyond any integer, infinite or not a number
            snprintf(buf, len, (x > 0.0f) ? "+inf" : "-inf");
    }

    // The size of the widest readout at the meters' font.
    static void text_size(double &tw, double &th)
    {
        tw = th             = 0.0;
        // resize() has no drawing context to measure with, so a surface of one pixel stands in.
        // Font and size must match those in draw(), or the reserved room would not fit the
        // readout. On failure the sizes stay 0.
        cairo_surface_t *s  = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t         *cr = cairo_create(s);
        if (cairo_status(cr) == CAIRO_STATUS_SUCCESS)
        {
            cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 10);
            cairo_text_extents_t e;
            cairo_text_extents(cr, METER_TEXT_SAMPLE, &e);
            tw = e.width;
            th = e.height;
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }

    void Gtk2Meter::resize(size_t &w, size_t &h)
    {
        size_t ch = channels();
        size_t tw = 0, th = 0;
        if (flags & F_TEXT)
        {
            double dw, dh;
            text_size(dw, dh);
            tw = size_t(dw);
            th = size_t(dh);
        }

        size_t rw, rh;
        // An even angle lays the bar on its side, so meter_height, the length of the bar, counts
        // toward the width; an odd one stands it upright.
        if (!(angle & 1))
        {
            rw = ((flags & F_TEXT) ? tw + 4 : 0) + padding.left() + padding.right() + meter_height + 2 * border + 5;
            rh = padding.top() + padding.bottom() + meter_width + 2 * border + 2;
        }
        else
        {
            rw = padding.left() + padding.right() + meter_width + 2 * border + 2;
            rh = ((flags & F_TEXT) ? th * ch + 2 : 0) + padding.top() + padding.bottom() + meter_height + 2 * border + 5;
            // The readout under a narrow bar is wider than the bar; it must
            // not be cut off at the widget's sides.
            if ((flags & F_TEXT) && (rw < padding.left() + padding.right() + tw + 4))
                rw = padding.left() + padding.right() + tw + 4;
        }
        // Only ever enlarges the size passed in, so a larger request is kept.
        if (rw > w)
            w = rw;
        if (rh > h)
            h = rh;
    }

    void Gtk2Meter::draw(cairo_t *cr)
    {
        long W = long(width), H = long(height);
        long ch = long(channels());
        long b  = long(border);

        cairo_set_source_rgb(cr, bg_color.red(), bg_color.green(), bg_color.blue());
        cairo_rectangle(cr, 0, 0, W, H);
        cairo_fill(cr);
        long cx = W / 2, cy = H / 2;

        float level[2], pk[2];
        for (long c = 0; c < ch; ++c)
        {
            // An RMS meter fills its bar up to the smoothed level and marks the peak separately
            // through pk; the others use the peak for both. An inactive channel falls to 0.
            level[c] = (inactive(c)) ? 0.0f : (flags & F_RMS) ? rms[c] :
                                                                peak[c];
            pk[c]    = (inactive(c)) ? 0.0f : peak[c];
        }

        long  tw = 0, th = 0;
        Color text_color[2];
        char  text[2][METER_TEXT_SIZE];
        if (flags & F_TEXT)
        {
            cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 10);
            cairo_text_extents_t e;
            cairo_text_extents(cr, METER_TEXT_SAMPLE, &e);
            tw = long(e.width + 2);
            th = long((e.height + 2) * ch + 2);
            for (long c = 0; c < ch; ++c)
            {
                text_color[c].copy((c > 0) ? color2 : color);
                format_meter(level[c], text[c], METER_TEXT_SIZE);
            }
        }

        // Segments repeat every 4 pixels. The default length of 192 gives 48 of them and a len of
        // 194; a length under 4 gives none, and the loop below does not run.
        long n      = long(meter_height / 4);
        long len    = 4 * n + 2;
        long mw     = long(meter_width);
        // Two channels of a 20 pixel bar get 7 pixels each, at offsets 2 and 11; a single one gets
        // 16. That leaves 2 pixels free at both edges.
        long t      = (ch > 1) ? mw / 2 - 3 : mw - 4;
        bool mirror = angle & 2;
        cairo_set_line_width(cr, 1.0);

        long x0, y0, ax, ay;
        if (angle & 1)
        {
            x0 = cx - mw / 2;
            y0 = cy - len / 2;
            ax = cx;
            ay = (mirror) ? y0 : y0 + len;
            y0 = (mirror) ? y0 + th / 2 : y0 - th / 2;
            cairo_rectangle(cr, x0 - b, y0 - b, mw + 2 * b, len + th + 2 * b);
        }
        else
        {
            x0 = cx - len / 2;
            y0 = cy - mw / 2;
            // Taken before x0 moves, so that the readout is centred in its own field. With angle 0
            // and a tw of 30 the bar shifts left by 15, and the 30 pixels after its end have their
            // middle at ax.
            ax = (mirror) ? x0 : x0 + len;
            ay = cy;
            x0 = (mirror) ? x0 + tw / 2 : x0 - tw / 2;
            cairo_rectangle(cr, x0 - b, y0 - b, len + tw + 2 * b, mw + 2 * b);
        }
        cairo_set_source_rgb(cr, glass_color.red(), glass_color.green(), glass_color.blue());
        cairo_fill(cr);

        bool        reversive = flags & F_REVERSIVE;
        ColorHolder seg;
        for (long i = 0; i < n; ++i)
        {
            // Only the place on screen is mirrored; the values still rise with i, which the
            // readout's colour depends on.
            long  s  = (mirror) ? n - 1 - i : i;
            float e0 = get_value(size_t(i), size_t(n));
            float e1 = get_value(size_t(i + 1), size_t(n));

            for (long c = 0; c < ch; ++c)
            {
                // seg is reused and altered by the blends below, so it has to be set anew for each
                // channel.
                get_color(size_t(c), e0, e1, seg);
                if (inactive(c))
                    seg.blend(glass_color, 0.05f);

                bool lit;
                if (flags & F_BALANCE)
                {
                    // Lights the stretch between balance and level, and in any case the segment
                    // that holds the balance point. With segments one unit long, a balance of 5
                    // and a level of 7.5 light the segments starting at 4, 5, 6 and 7.
                    if (level[c] > balance)
                        lit = ((e0 < level[c]) && (e0 >= balance)) || ((e0 <= balance) && (balance <= e1));
                    else
                        lit = ((level[c] < e1) && (e1 <= balance)) || ((e0 <= balance) && (balance <= e1));
                }
                else
                    lit = (e0 < level[c]) || ((flags & F_RMS) && (e0 <= pk[c]) && (pk[c] <= e1));

                // Blends the unlit segments with the glass colour, or the lit ones if the meter is
                // reversive.
                if (lit == reversive)
                    seg.blend(glass_color, 0.05f);
                // Since i rises, the last segment below the level wins, and the readout takes the
                // colour at the tip of the bar. With a balance point it keeps the channel's
                // colour.
                if ((!(flags & F_BALANCE)) && (e0 < level[c]))
                    text_color[c].copy(seg);

                cairo_set_source_rgb(cr, seg.red(), seg.green(), seg.blue());
                if (angle & 1)
                    cairo_rectangle(cr, x0 + (t + 2) * c + 2, y0 + len - 4 * (s + 1), t, 2);
                else
                    cairo_rectangle(cr, x0 + 4 * s + 2, y0 + (t + 2) * c + 2, 2, t);
                // The outline adds half a pixel on each side, so a segment of 2 pixels covers 3
                // and leaves a gap of 1. The path is kept for the fill that follows.
                cairo_stroke_preserve(cr);
                cairo_fill(cr);
            }
        }

        if (!(flags & F_TEXT))
            return;
        for (long c = 0; c < ch; ++c)
        {
            if (inactive(c))
                continue;
            cairo_text_extents_t e;
            cairo_text_extents(cr, text[c], &e);
            // y_bearing is negative for text above its baseline, and y_advance is 0 for horizontal
            // text, so h is the height over the baseline.
            double a = e.x_advance - e.x_bearing, h = e.y_advance - e.y_bearing;
            // Two readouts sit h + 2 pixels apart around ay: with h = 7 the baselines are at ay -
            // 0.5 and ay + 8.5. A single one is centred by lowering its baseline half its height.
            if (ch > 1)
                cairo_move_to(cr, ax - a * 0.5, ay + (c - 0.5) * (h + 2) + 4);
            else
                cairo_move_to(cr, ax - a * 0.5, ay + h * 0.5);
            cairo_set_source_rgb(cr, text_color[c].red(), text_color[c].green(), text_color[c].blue());
            cairo_show_text(cr, text[c]);
        }
    }
}
