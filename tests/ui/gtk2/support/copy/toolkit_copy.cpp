// One copy of the toolkit in a shared library of its own, as a second
// plug-in library would carry it into a host process. Only the probe is
// exported; everything of the toolkit stays local to the library.
#include <stdio.h>
#include <string.h>
#include <initializer_list>
#include <gtk/gtk.h>
#include <dsp/dsp.h>
#include <metadata/plugin_metadata.h>
#include <metadata/port.h>
#include <ui/gtk2/gtk2_custom_widget.h>
#include <ui/gtk2/gtk2_widget_factory.h>
#include <ui/plugin_ui.h>

namespace
{
    const urx::port_t no_ports[] =
    {
        { nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr }
    };
    const int no_classes[] = { -1 };
    const urx::plugin_metadata_t probe_metadata =
    {
        "Probe", "Toolkit copy", "PRB", nullptr, "toolkit_copy", "prbe", 0x2, 0x010000,
        no_classes, no_ports, nullptr
    };

    const char *type_name(urx::IWidget *w)
    {
        urx::Gtk2Widget *g = urx::Gtk2Widget::cast(w);
        return ((g != nullptr) && (g->widget() != nullptr)) ? G_OBJECT_TYPE_NAME(g->widget()) : "none";
    }
}

// GTK main thread, after gtk_init: builds a rack ear, a group and both
// separators with this copy and paints the ear. Writes the four GObject
// type names, blank-separated, into names; returns 1 when the ear's
// screw was painted, 0 otherwise.
extern "C" __attribute__((visibility("default")))
int urx_gtk2_copy_probe(char *names, size_t size)
{
    dsp::init();
    urx::plugin_ui *ui = new urx::plugin_ui(&probe_metadata, new urx::Gtk2WidgetFactory(NULL));
    ui->theme().load("theme.xml");

    urx::IWidget *ear   = ui->createWidget(urx::W_MSTUD);
    urx::IWidget *group = ui->createWidget(urx::W_GROUP);
    urx::IWidget *hsep  = ui->createWidget(urx::W_HSEP);
    urx::IWidget *vsep  = ui->createWidget(urx::W_VSEP);
    snprintf(names, size, "%s %s %s %s", type_name(ear), type_name(group), type_name(hsep), type_name(vsep));

    int painted = 0;
    urx::Gtk2CustomWidget *custom = static_cast<urx::Gtk2CustomWidget *>(urx::Gtk2Widget::cast(ear));
    if (custom != nullptr)
    {
        ear->set("angle", "0");
        custom->locate(0, 0, 80, 120);
        cairo_surface_t *s = custom->get_surface();
        if (s != nullptr)
        {
            cairo_surface_flush(s);
            const unsigned char *p = cairo_image_surface_get_data(s) + 12 * cairo_image_surface_get_stride(s) + 20 * 4;
            // The screw head is dark; the background is light grey.
            painted = (p[0] < 0x80) && (p[1] < 0x80) && (p[2] < 0x80);
        }
    }

    for (urx::IWidget *w: { ear, group, hsep, vsep })
    {
        urx::Gtk2Widget *g = urx::Gtk2Widget::cast(w);
        GtkWidget *gw = (g != nullptr) ? g->widget() : nullptr;
        if (gw != nullptr)
        {
            // Destroying it tells the toolkit object, which forgets it.
            g_object_ref_sink(gw);
            gtk_widget_destroy(gw);
            g_object_unref(gw);
        }
    }
    ui->destroy();
    delete ui;
    return painted;
}
