#ifndef URX_UI_GTK2_GTK2_COMBO_BOX_H_
#define URX_UI_GTK2_GTK2_COMBO_BOX_H_

#include <gtk/gtk.h>
#include <metadata/port.h>
#include <ui/color_holder.h>
#include <ui/gtk2/gtk2_widget.h>

namespace urx
{
    class IUIPort;

    // A drop-down selector of the items of an enumeration port: choosing
    // item i writes min + i * step, and the port's value selects its item.
    // The popup list is GTK's; the closed box is painted here.
    class Gtk2ComboBox: public Gtk2Widget
    {
        protected:
            ColorHolder      color;      // body and the arrow's middle line
            ColorHolder      text_color; // text of the selected item
            ColorHolder      bg_color;   // background, separator and arrow
            GtkCellRenderer *renderer;
            GtkListStore    *store; // one text column; one reference held
            IUIPort         *port;
            float            min;
            float            max;
            float            step;
            gulong           handler; // the "changed" connection
            long             width;   // extra size request
            long             height;

        public:
            explicit Gtk2ComboBox(plugin_ui *ui);
            virtual ~Gtk2ComboBox();

        public:
            // UI thread: the bound port selects its item.
            virtual void notify(IUIPort *port);
            // UI thread: one layout attribute.
            virtual void set(widget_attribute_t att, const char *text);
            using IWidget::set;
            // UI thread: fills the list and starts listening to the user.
            virtual void end();
            // UI thread (expose): paints the closed box on its GDK window.
            virtual void render();
            // UI thread (size request): the requisition, at least the text's size.
            virtual void resize(long &w, long &h);
            // UI thread: the GTK widget is being destroyed.
            virtual void destroy();

        public:
            // UI thread: range and items of an enumeration port.
            void apply_metadata_params(const port_t *p);
            // UI thread: the user chose an item.
            void        changed();
            static void value_changed(GtkComboBox *widget, void *self);

        private:
            // The item of a port value, -1 for none.
            gint item_index(float value) const;
    };
}

#endif // URX_UI_GTK2_GTK2_COMBO_BOX_H_
