/*
 * Turns a widget tag or a widget kind into a new widget object for an editor. The overload that
 * takes a tag looks its kind up with widget_type() and passes it to the switch, which does the
 * allocating. The factory keeps no pointer to what it creates.
 */
#include <ui/widget_factory.h>

#include <stdlib.h>
#include <string.h>
#include <new>
#include <ui/graph/axis.h>
#include <ui/graph/basis.h>
#include <ui/graph/center.h>
#include <ui/graph/dot.h>
#include <ui/graph/marker.h>
#include <ui/graph/mesh.h>
#include <ui/graph/text.h>
#include <ui/port_alias.h>

namespace urx
{
    IWidgetFactory::IWidgetFactory(const char *path):
        path((path != nullptr) ? strdup(path) : nullptr)
    {
    }

    IWidgetFactory::~IWidgetFactory()
    {
        // free() accepts null, so a factory built without a path needs no check.
        free(path);
    }

    IWidget *IWidgetFactory::createWidget(plugin_ui *ui, widget_t kind)
    {
        // A failed allocation yields nullptr, the same as a kind without a case here, so one check
        // covers both.
        switch (kind)
        {
            case W_AXIS: return new (std::nothrow) Axis(ui);
            case W_MARKER: return new (std::nothrow) Marker(ui);
            case W_MESH: return new (std::nothrow) Mesh(ui);
            case W_BASIS: return new (std::nothrow) Basis(ui);
            case W_CENTER: return new (std::nothrow) Center(ui);
            case W_TEXT: return new (std::nothrow) Text(ui);
            case W_PORT: return new (std::nothrow) PortAlias(ui);
            case W_DOT: return new (std::nothrow) Dot(ui);
            default:
                return nullptr;
        }
    }

    void *IWidgetFactory::root_widget()
    {
        return nullptr;
    }

    IWidget *IWidgetFactory::createWidget(plugin_ui *ui, const char *tag)
    {
        widget_t kind = widget_type(tag);
        return (kind != W_UNKNOWN) ? createWidget(ui, kind) : nullptr;
    }
}
