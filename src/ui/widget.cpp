/*
 * Gives widgets their common attributes and decides whether they are shown. Attributes arrive
 * through set(), and end() then applies the visibility rules once more after loading. Later port
 * changes come in through notify(). All these paths meet in update_visibility(), which calls
 * show() or hide().
 */
#include <ui/widget.h>

#include <ui/numbers.h>
#include <ui/plugin_ui.h>
#include <metadata/units.h>

namespace urx
{
    IWidget::IWidget(plugin_ui *ui, widget_t kind):
        ui(ui), kind(kind), visibility_port(nullptr), visibility_key(1), visible(true)
    {
        visibility.init(ui, this);
    }

    IWidget::~IWidget()
    {
        visibility.destroy();
    }

    void IWidget::notify(IUIPort *port)
    {
        if ((visibility.valid()) || (port == visibility_port))
            update_visibility();
    }

    void IWidget::set(widget_attribute_t att, const char *value)
    {
        switch (att)
        {
            case A_VISIBLE:
                visible = parse_bool(value);
                update_visibility();
                break;
            case A_VISIBILITY_ID:
                visibility_port = (ui != nullptr) ? ui->port(value) : nullptr;
                if (visibility_port != nullptr)
                    visibility_port->bind(this);
                update_visibility();
                break;
            case A_VISIBILITY_KEY:
            {
                int64_t key;
                // Text that isn't a number leaves the earlier key in place, which is 1 unless set.
                if (parse_int(value, &key))
                    visibility_key = size_t(key);
                update_visibility();
                break;
            }
            case A_VISIBILITY:
                // Parsing alone doesn't show or hide the widget; end() or a later notify()
                // evaluates the expression.
                visibility.parse(value);
                break;
            default:
                break;
        }
    }

    void IWidget::begin()
    {
    }

    void IWidget::end()
    {
        if (visibility.valid())
            update_visibility();
        else if (visibility_port != nullptr)
            notify(visibility_port);
    }

    void IWidget::add(IWidget *)
    {
    }

    void IWidget::hide()
    {
    }

    void IWidget::show()
    {
    }

    void IWidget::draw()
    {
    }

    // A valid expression takes precedence over the visibility port, and the port over the fixed
    // "visible" value. Boolean ports are reduced to 0 or 1 at 0.5, so 0.7 matches the default key
    // 1. show() or hide() is called even when the state hasn't changed, so both must bear repeated
    // calls.
    void IWidget::update_visibility()
    {
        if (visibility.valid())
            visible = visibility.evaluate() >= 0.5f;
        else if (visibility_port != nullptr)
        {
            float         v     = visibility_port->getValue();
            const port_t *meta  = visibility_port->metadata();
            int64_t       state = ((meta != nullptr) && (meta->unit == UNIT_BOOL)) ?
                      ((v >= 0.5f) ? 1 : 0) :
                      truncate_value(v);
            visible             = size_t(state) == visibility_key;
        }

        if (visible)
            show();
        else
            hide();
    }

    void IWidget::set(const char *name, const char *value)
    {
        widget_attribute_t att = widget_attribute(name);
        if (att != A_UNKNOWN)
            set(att, value);
    }
}
