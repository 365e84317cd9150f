/*
 * Base behaviour for widgets that wrap a GTK widget: visibility, adding children and throttled
 * redraws. markRedraw() puts the widget into the ui's redraw queue once, and allowRedraw() opens
 * the way for the next request, so without it later changes would not be queued. show() and hide()
 * update the IWidget state first and then copy it to GTK.
 */
#include <ui/gtk2/gtk2_widget.h>

#include <stdio.h>
#include <core/atomic.h>
#include <ui/numbers.h>
#include <ui/plugin_ui.h>

namespace urx
{
    Gtk2Widget::Gtk2Widget(plugin_ui *ui, widget_t kind):
        IWidget(ui, kind), children(0), flags(0), redraw_allowed(1), gtk_widget(nullptr)
    {
    }

    Gtk2Widget::~Gtk2Widget()
    {
        // GTK destroys the GTK widget with its parent.
        gtk_widget = nullptr;
    }

    void Gtk2Widget::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_EXPAND:
            case A_FILL:
                if (parse_bool(value))
                    flags |= F_EXPAND_FILL;
                else
                    flags &= ~size_t(F_EXPAND_FILL);
                break;
            default:
                IWidget::set(att, value);
                break;
        }
    }

    void Gtk2Widget::add(IWidget *child)
    {
        if ((gtk_widget == nullptr) || (!GTK_IS_CONTAINER(gtk_widget)))
        {
            fprintf(stderr, "[ERR] Could not cast widget to container\n");
            return;
        }

        Gtk2Widget *w = cast(child);
        // A child that cast() rejects is skipped and not counted.
        if (w == nullptr)
            return;
        gtk_container_add(GTK_CONTAINER(gtk_widget), w->widget());
        ++children;
    }

    void Gtk2Widget::hide()
    {
        IWidget::hide();
        update_gtk2_visibility();
    }

    void Gtk2Widget::show()
    {
        IWidget::show();
        update_gtk2_visibility();
    }

    void Gtk2Widget::draw()
    {
        if (gtk_widget != nullptr)
            gtk_widget_queue_draw(gtk_widget);
    }

    GtkWidget *Gtk2Widget::widget()
    {
        return gtk_widget;
    }

    bool Gtk2Widget::expand() const
    {
        return flags & F_EXPAND_FILL;
    }

    bool Gtk2Widget::fill() const
    {
        return flags & F_EXPAND_FILL;
    }

    void Gtk2Widget::markRedraw()
    {
        if (ui == nullptr)
            return;
        // The exchange claims the flag in one step, so of several calls only the first queues; a
        // failed queueing gives the flag back for a later try.
        if (atomic_exchange(&redraw_allowed, 0) == 0)
            return; // already queued
        if (!ui->queue_redraw(this))
            redraw_allowed = 1;
    }

    void Gtk2Widget::allowRedraw()
    {
        redraw_allowed = 1;
    }

    void Gtk2Widget::update_gtk2_visibility()
    {
        if ((gtk_widget == nullptr) || (!GTK_IS_WIDGET(gtk_widget)))
            return;

        // GTK's show_all and hide_all both skip a widget with this flag. Clearing it first lets
        // show_all work, and setting it keeps a parent's show_all from revealing a hidden widget;
        // the hiding itself is then done by gtk_widget_set_visible() below.
        gtk_widget_set_no_show_all(gtk_widget, !visible);
        if (visible)
            gtk_widget_show_all(gtk_widget);
        else
            gtk_widget_hide_all(gtk_widget);
        gtk_widget_set_visible(gtk_widget, visible);
        if (visible)
            gtk_widget_queue_draw(gtk_widget);
    }

    Gtk2Widget *Gtk2Widget::cast(IWidget *w)
    {
        if (w == nullptr)
            return nullptr;

        // static_cast checks nothing at run time, so a kind belongs here only if its class derives
        // from Gtk2Widget; a kind left out cannot be added to a container.
        switch (w->getClass())
        {
            case W_PLUGIN:
            case W_MSTUD:
            case W_BUTTON:
            case W_VBOX:
            case W_HBOX:
            case W_GRID:
            case W_ROW:
            case W_CELL:
            case W_LABEL:
            case W_PARAM:
            case W_VALUE:
            case W_INDICATOR:
            case W_LED:
            case W_KNOB:
            case W_GROUP:
            case W_ALIGN:
            case W_SWITCH:
            case W_GRAPH:
            case W_BODY:
            case W_COMBO:
            case W_FILE:
            case W_HSEP:
            case W_VSEP:
            case W_METER:
                return static_cast<Gtk2Widget *>(w);
            default:
                return nullptr;
        }
    }
}
