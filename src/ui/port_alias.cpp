/*
 * Holds copies of two strings, name and target, taken from the A_ID and A_VALUE attributes, and
 * leaves other attributes to IWidget.
 */
#include <ui/port_alias.h>

#include <stdlib.h>
#include <string.h>

namespace urx
{
    PortAlias::PortAlias(plugin_ui *ui):
        IWidget(ui, W_PORT), name(nullptr), target(nullptr)
    {
    }

    PortAlias::~PortAlias()
    {
        free(name);
        free(target);
    }

    // Frees the old copy first, so an attribute set twice keeps its last value; a null value or a
    // failed strdup leaves nullptr.
    static void replace_copy(char **dst, const char *value)
    {
        free(*dst);
        *dst = (value != nullptr) ? strdup(value) : nullptr;
    }

    void PortAlias::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_ID:
                replace_copy(&name, value);
                break;
            case A_VALUE:
                replace_copy(&target, value);
                break;
            default:
                IWidget::set(att, value);
                break;
        }
    }
}
