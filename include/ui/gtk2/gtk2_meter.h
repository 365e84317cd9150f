#ifndef URX_UI_GTK2_GTK2_METER_H_
#define URX_UI_GTK2_GTK2_METER_H_

#include <stddef.h>
#include <cairo.h>
#include <glib.h>
#include <ui/color_holder.h>
#include <ui/gtk2/gtk2_custom_widget.h>
#include <ui/padding.h>

namespace urx
{
    class IUIPort;

    // The segmented level meter of the layout element "meter": one or two
    // channels as bars of 2-pixel segments on a 4-pixel pitch inside a glass
    // box, horizontal or vertical, optionally mirrored, with a numeric
    // readout per channel. Port changes only store the newest values; a
    // 50 ms timer applies the ballistics and repaints. GTK main thread only.
    class Gtk2Meter: public Gtk2CustomWidget
    {
        public:
            enum meter_type_t
            {
                MT_PEAK,
                MT_VU,
                MT_RMS_PEAK
            };

            enum flags_t
            {
                F_MIN       = 0x1,   // "min" given
                F_MAX       = 0x2,   // "max" given
                F_LOG       = 0x4,   // logarithmic scale
                F_LOG_SET   = 0x8,   // "logarithmic" given
                F_REVERSIVE = 0x10,  // lit and unlit segments swap brightness
                F_TEXT      = 0x20,  // numeric readout shown
                F_INACTIVE  = 0x40,  // channel 1 inactive; << 1 for channel 2
                F_RMS       = 0x100, // RMS-with-peak display
                F_STEREO    = 0x200,
                F_BALANCE   = 0x400
            };

        protected:
            IUIPort     *ports[4]; // value 1, value 2, activity 1, activity 2
            float        min;
            float        max;
            float        peak[2];  // displayed peak per channel
            float        rms[2];   // smoothed magnitude per channel
            float        value[2]; // newest port value per channel
            float        balance;
            long         angle;        // 0x1 vertical, 0x2 mirrored
            size_t       meter_width;  // across the bar
            size_t       meter_height; // along the bar
            size_t       flags;
            meter_type_t type;
            size_t       format; // readout: 0, 1 plain; 2 power dB; 3 amplitude dB
            size_t       border;
            Padding      padding;
            ColorHolder  bg_color;
            ColorHolder  glass_color;
            ColorHolder  color;
            ColorHolder  color2;
            guint        timer;

        public:
            explicit Gtk2Meter(plugin_ui *ui);
            virtual ~Gtk2Meter();

        public:
            virtual void notify(IUIPort *port);
            virtual void set(widget_attribute_t att, const char *text);
            using Gtk2Widget::set;
            virtual void end();
            using Gtk2CustomWidget::draw;
            virtual void draw(cairo_t *cr);
            virtual void resize(size_t &w, size_t &h);

        public:
            // The scale value at mark i of n.
            float get_value(size_t i, size_t n) const;
            // The colour of a segment spanning e0 to e1 on a channel.
            void get_color(size_t channel, float e0, float e1, ColorHolder &out);
            // The readout text of a value.
            void format_meter(float x, char *buf, size_t len) const;
            // One tick of the ballistics.
            void update_peaks();

        private:
            size_t          channels() const { return (flags & F_STEREO) ? 2 : 1; }
            bool            inactive(size_t c) const { return flags & (F_INACTIVE << c); }
            static gboolean redraw_meter(gpointer data);
    };
}

#endif // URX_UI_GTK2_GTK2_METER_H_
