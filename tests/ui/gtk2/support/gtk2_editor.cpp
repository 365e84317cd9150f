/*
 * Drives a plug-in editor on GTK2 for the tests. The constructor gives the UI its factory, one
 * test port per metadata entry and the recording wrapper, then builds the layout or loads only the
 * theme. With the theme alone, a test makes single widgets through create() and puts one on screen
 * through show(). The destructor takes this down in reverse: window, UI, ports.
 */
#include <ui/gtk2/support/gtk2_editor.h>

#include <string.h>
#include <ui/gtk2/support/gui.h>

namespace urx
{
    namespace test
    {
        Gtk2Editor::Gtk2Editor(const plugin_metadata_t *meta, bool build_layout, const resource_set_t *resources,
                               Gtk2WidgetFactory *factory):
            factory((factory != nullptr) ? factory : new Gtk2WidgetFactory(NULL))
        {
            ui = new plugin_ui(meta, this->factory, resources);
            // The port list has no count: an entry with a null id ends it.
            for (const port_t *p = meta->ports; p->id != nullptr; ++p)
            {
                TestUIPort *port = new TestUIPort(p);
                ports.push_back(port);
                ui->add_port(port);
            }
            ui->init(&wrapper);
            if (build_layout)
                ui->build();
            else
                ui->theme().load("theme.xml", resources);
        }

        Gtk2Editor::~Gtk2Editor()
        {
            // Null when show() never ran, or when the window was destroyed elsewhere and its
            // handler cleared the field.
            if (window != nullptr)
            {
                gtk_widget_destroy(window);
                pump_events();
            }
            ui->destroy();
            delete ui;
            // The ports go last, because the UI was handed raw pointers to them.
            for (TestUIPort *p: ports)
                delete p;
        }

        TestUIPort *Gtk2Editor::find(const char *id) const
        {
            for (TestUIPort *p: ports)
                if (strcmp(p->metadata()->id, id) == 0)
                    return p;
            return nullptr;
        }

        Gtk2Widget *Gtk2Editor::create(widget_t kind, const attributes_t &attributes)
        {
            return create(kind, attributes, std::vector<IWidget *>());
        }

        Gtk2Widget *Gtk2Editor::create(widget_t kind, const attributes_t &attributes,
                                       const std::vector<IWidget *> &children)
        {
            IWidget *w = ui->createWidget(kind);
            // A null widget is returned before any attribute or child is applied.
            if (w == nullptr)
                return nullptr;
            for (const auto &a: attributes)
                w->set(a.first, a.second);
            w->begin();
            for (IWidget *child: children)
                w->add(child);
            w->end();
            return Gtk2Widget::cast(w);
        }

        GtkWidget *Gtk2Editor::show(GtkWidget *content)
        {
            if (content == nullptr)
                content = static_cast<GtkWidget *>(factory->root_widget());
            window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
            if (content != nullptr)
                gtk_container_add(GTK_CONTAINER(window), content);
            gtk_widget_show_all(window);
            pump_events();
            return window;
        }
    }
}
