/*
 * Holds a control's value, starting from the metadata's start value, which makes non-null metadata
 * a requirement.
 */
#include <ui/ui_control_port.h>

#include <metadata/port_list.h>
#include <ui/plugin_ui.h>

namespace urx
{
    UIControlPort::UIControlPort(const port_t *meta, plugin_ui *ui):
        IUIPort(meta), value(meta->start), ui(ui)
    {
    }

    UIControlPort::~UIControlPort()
    {
    }

    float UIControlPort::getValue()
    {
        return value;
    }

    // Limiting comes before the comparison, so a request that ends up at the current value doesn't
    // save the configuration. Listeners are not told here; that takes a separate notifyAll().
    void UIControlPort::setValue(float v)
    {
        v = limit_value(meta, v);
        if (v == value)
            return;
        value = v;
        if (ui != nullptr)
            ui->save_global_config();
    }
}
