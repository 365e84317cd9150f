#ifndef URX_UI_GTK2_GTK2_MOUNT_STUD_H_
#define URX_UI_GTK2_GTK2_MOUNT_STUD_H_

#include <stddef.h>
#include <cairo.h>
#include <gtk/gtk.h>
#include <ui/color_holder.h>
#include <ui/gtk2/gtk2_custom_widget.h>

namespace urx
{
    // The element "mstud": a rack ear (left or right of the controls) or
    // the title bar above them, with screws, a logo plate showing a short
    // text and the two logo images. A left click on the plate opens the
    // settings menu: export and import a settings file, and toggle the rack
    // mount (the global value "mount_stud" that shows the ears or the title
    // bar).
    class Gtk2MountStud: public Gtk2CustomWidget
    {
        public:
            enum angle_t
            {
                LEFT_EAR  = 0,
                RIGHT_EAR = 1,
                TITLE_BAR = 2
            };

        protected:
            ColorHolder      bg_color;   // background, base of the screw holes
            ColorHolder      color;      // plate face
            ColorHolder      text_color; // plate text
            GtkMenu         *menu;       // owned
            char            *text;       // plate text, owned
            long             angle;
            size_t           plate_height;                                 // least text height of an ear's plate
            size_t           buttons;                                      // held buttons, bit 1 << GDK button number
            bool             pressed;                                      // the plate is held with the left button alone
            long             logo_left, logo_top, logo_right, logo_bottom; // inclusive; -1 before drawing
            cairo_surface_t *logos[2];                                     // owned; null when missing

        public:
            explicit Gtk2MountStud(plugin_ui *ui);
            virtual ~Gtk2MountStud();

        public:
            virtual void set(widget_attribute_t att, const char *value);
            using Gtk2CustomWidget::set;
            virtual void draw(cairo_t *cr);
            using Gtk2CustomWidget::draw;
            virtual void resize(size_t &w, size_t &h);
            virtual void button_press(long x, long y, size_t state, size_t button);
            virtual void button_release(long x, long y, size_t state, size_t button);
            virtual void motion(long x, long y, size_t state);

        public:
            bool mouse_over_logo(long x, long y) const;

        protected:
            void draw_screw(cairo_t *cr, size_t x, size_t y, float angle);
            void draw_plate(cairo_t *cr, long lx, long ly, long w, long h);
            void draw_text(cairo_t *cr, long lx, long ly, long w, long h, double font_size);
            // The pressed look follows the left button and the pointer.
            void update_pressed(long x, long y);

            static void export_settings(GtkWidget *item, gpointer data);
            static void import_settings(GtkWidget *item, gpointer data);
            static void toggle_hide(GtkWidget *item, gpointer data);
    };
}

#endif // URX_UI_GTK2_GTK2_MOUNT_STUD_H_
