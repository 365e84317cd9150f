/*
 * Accepts only the W_PLUGIN tag as document root and passes its content on to a ui_widget_handler
 * that it owns.
 */
#include <ui/layout/ui_root_handler.h>

#include <stdio.h>
#include <new>
#include <ui/layout/ui_builder.h>
#include <ui/layout/ui_widget_handler.h>
#include <ui/widget.h>

namespace urx
{
    ui_root_handler::ui_root_handler(ui_builder *builder):
        builder(builder), child(nullptr)
    {
    }

    ui_root_handler::~ui_root_handler()
    {
        delete child;
    }

    XMLHandler *ui_root_handler::startElement(const char *tag, const char **atts)
    {
        if (widget_type(tag) != W_PLUGIN)
        {
            fprintf(stderr, "[ERR] expected root tag <%s>\n", widget_type(W_PLUGIN));
            return nullptr;
        }

        IWidget *w = ui_widget_handler::create_widget(builder, tag, atts);
        if (w == nullptr)
            return nullptr;

        // A further root tag replaces the earlier handler; its widget is not deleted with it,
        // since plugin_ui owns the widgets.
        delete child;
        child = new (std::nothrow) ui_widget_handler(builder, w);
        return child;
    }
}
