/*
 * Maps widget kinds to the GTK 2 classes that implement them. createWidget() builds the object for
 * a kind and passes kinds it does not handle to the base factory. The window made for W_PLUGIN is
 * also remembered, so that root_widget() can hand out its GTK widget as an untyped pointer.
 * Creating a widget does not build its contents: the window fills itself in begin() and end(), so
 * root_widget() is of use only after them.
 */
#include <ui/gtk2/gtk2_widget_factory.h>

#include <new>
#include <ui/gtk2/gtk2_widget.h>

// Frame, containers and texts.
#include <ui/gtk2/gtk2_align.h>
#include <ui/gtk2/gtk2_body.h>
#include <ui/gtk2/gtk2_box.h>
#include <ui/gtk2/gtk2_cell.h>
#include <ui/gtk2/gtk2_grid.h>
#include <ui/gtk2/gtk2_group.h>
#include <ui/gtk2/gtk2_label.h>
#include <ui/gtk2/gtk2_mount_stud.h>
#include <ui/gtk2/gtk2_separator.h>
#include <ui/gtk2/gtk2_window.h>

// Controls.
#include <ui/gtk2/gtk2_button.h>
#include <ui/gtk2/gtk2_combo_box.h>
#include <ui/gtk2/gtk2_knob.h>
#include <ui/gtk2/gtk2_led.h>
#include <ui/gtk2/gtk2_switch.h>

// Displays and the file loader.
#include <ui/gtk2/gtk2_file.h>
#include <ui/gtk2/gtk2_graph.h>
#include <ui/gtk2/gtk2_indicator.h>
#include <ui/gtk2/gtk2_meter.h>

namespace urx
{
    Gtk2WidgetFactory::Gtk2WidgetFactory(const char *path):
        IWidgetFactory(path), root_window(nullptr)
    {
    }

    Gtk2WidgetFactory::~Gtk2WidgetFactory()
    {
    }

    // Allocations do not throw: when memory runs out the result is null, so callers have to test
    // it, as Gtk2Window::create() does.
    IWidget *Gtk2WidgetFactory::createWidget(plugin_ui *ui, widget_t kind)
    {
        // One line per widget kind, grouped like the includes above; a kind
        // without a line falls to the base factory, which knows only the
        // graph objects and the port alias.
        switch (kind)
        {
            // Frame, containers and texts.
            case W_PLUGIN:
            {
                Gtk2Window *w = new (std::nothrow) Gtk2Window(ui);
                // A failed allocation keeps the earlier root window, and a second W_PLUGIN
                // replaces it. The pointer is only borrowed; the destructor does not free it.
                if (w != nullptr)
                    root_window = w;
                return w;
            }
            case W_MSTUD: return new (std::nothrow) Gtk2MountStud(ui);
            // The flag chooses the direction: false stacks the children, true places them side by
            // side.
            case W_VBOX: return new (std::nothrow) Gtk2Box(ui, false);
            case W_HBOX: return new (std::nothrow) Gtk2Box(ui, true);
            case W_GRID: return new (std::nothrow) Gtk2Grid(ui);
            case W_CELL: return new (std::nothrow) Gtk2Cell(ui);
            case W_LABEL: return new (std::nothrow) Gtk2Label(ui, LT_LABEL);
            case W_VALUE: return new (std::nothrow) Gtk2Label(ui, LT_VALUE);
            case W_PARAM: return new (std::nothrow) Gtk2Label(ui, LT_PARAM);
            case W_GROUP: return new (std::nothrow) Gtk2Group(ui);
            case W_ALIGN: return new (std::nothrow) Gtk2Align(ui);
            case W_BODY: return new (std::nothrow) Gtk2Body(ui);
            case W_HSEP: return new (std::nothrow) Gtk2HSeparator(ui);
            case W_VSEP: return new (std::nothrow) Gtk2VSeparator(ui);

            // Controls.
            case W_BUTTON: return new (std::nothrow) Gtk2Button(ui);
            case W_LED: return new (std::nothrow) Gtk2Led(ui);
            case W_KNOB: return new (std::nothrow) Gtk2Knob(ui);
            case W_SWITCH: return new (std::nothrow) Gtk2Switch(ui);
            case W_COMBO: return new (std::nothrow) Gtk2ComboBox(ui);

            // Displays and the file loader.
            case W_GRAPH: return new (std::nothrow) Gtk2Graph(ui);
            case W_INDICATOR: return new (std::nothrow) Gtk2Indicator(ui);
            case W_METER: return new (std::nothrow) Gtk2Meter(ui);
            case W_FILE: return new (std::nothrow) Gtk2File(ui);

            default:
                break;
        }
        return IWidgetFactory::createWidget(ui, kind);
    }

    void *Gtk2WidgetFactory::root_widget()
    {
        // Null before a W_PLUGIN widget exists, and also after that until the window's end() has
        // stored the body's widget.
        return (root_window != nullptr) ? root_window->widget() : nullptr;
    }
}
