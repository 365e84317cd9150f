#include <ui/widget_factory.h>

#include <stdlib.h>
#include <string.h>
#include <new>
#include <ui/port_alias.h>

namespace urx
{
    IWidgetFactory::IWidgetFactory(const char *path):
        path((path != NULL) ? strdup(path) : NULL)
    {
    }

    IWidgetFactory::~IWidgetFactory()
    {
        free(path);
    }

    IWidget *IWidgetFactory::createWidget(plugin_ui *ui, widget_t kind)
    {
        switch (kind)
        {
            case W_PORT:
                return new (std::nothrow) PortAlias(ui);
            default:
                return NULL;
        }
    }

    void *IWidgetFactory::root_widget()
    {
        return NULL;
    }

    IWidget *IWidgetFactory::createWidget(plugin_ui *ui, const char *tag)
    {
        widget_t kind = widget_type(tag);
        return (kind != W_UNKNOWN) ? createWidget(ui, kind) : NULL;
    }
}
