/*
 * Turns nested tags into a widget tree. An ordinary tag becomes a widget with its own child
 * handler, while ui:for becomes a ui_for_handler that replays its content into this same handler.
 * enter() and quit() bracket the widget's content with begin() and end(), and completed() then
 * attaches the finished child to its parent. The handlers are owned here, the widgets by
 * plugin_ui.
 */
#include <ui/layout/ui_widget_handler.h>

#include <string.h>
#include <new>
#include <ui/layout/ui_builder.h>
#include <ui/layout/ui_for_handler.h>
#include <ui/plugin_ui.h>
#include <ui/widget.h>

namespace urx
{
    ui_widget_handler::ui_widget_handler(ui_builder *builder, IWidget *widget):
        builder(builder), widget(widget), child(nullptr)
    {
    }

    ui_widget_handler::~ui_widget_handler()
    {
        delete child;
        for (size_t i = 0; i < loops.size(); ++i)
            delete loops.at(i);
        loops.flush();
    }

    IWidget *ui_widget_handler::create_widget(ui_builder *builder, const char *tag, const char **atts)
    {
        IWidget *w = builder->getUI()->createWidget(tag);
        if (w == nullptr)
            return nullptr;
        for (; atts[0] != nullptr; atts += 2)
            if (atts[1] != nullptr)
                w->set(atts[0], atts[1]);
        return w;
    }

    XMLHandler *ui_widget_handler::startElement(const char *tag, const char **atts)
    {
        // Tags containing "ui:" are control tags and never reach the widget factory; only ui:for
        // is supported.
        if (strstr(tag, "ui:") != nullptr)
        {
            if (strcmp(tag, "ui:for") != 0)
                return nullptr;
            ui_for_handler *loop = new (std::nothrow) ui_for_handler(builder, this, atts);
            // A loop is handed out only once it is listed, because the list is what later deletes
            // it.
            if ((loop != nullptr) && (!loops.add(loop)))
            {
                delete loop;
                loop = nullptr;
            }
            return loop;
        }

        IWidget *w = create_widget(builder, tag, atts);
        if (w == nullptr)
            return nullptr;

        // A child left unfinished by a stopped replay is replaced.
        delete child;
        child = new (std::nothrow) ui_widget_handler(builder, w);
        return child;
    }

    void ui_widget_handler::enter()
    {
        widget->begin();
    }

    void ui_widget_handler::quit()
    {
        widget->end();
    }

    void ui_widget_handler::completed(XMLHandler *handler)
    {
        if (handler == nullptr)
            return;
        if (handler == child)
        {
            // The child's widget must be added before its handler is deleted, as the pointer is
            // read from that handler.
            widget->add(child->widget);
            delete child;
            child = nullptr;
        }
        else
        {
            for (size_t i = 0; i < loops.size(); ++i)
            {
                ui_for_handler *loop = loops.at(i);
                if (static_cast<XMLHandler *>(loop) == handler)
                {
                    loops.remove(loop, false);
                    delete loop;
                    break;
                }
            }
        }
    }
}
