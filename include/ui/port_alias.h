#ifndef URX_UI_PORT_ALIAS_H_
#define URX_UI_PORT_ALIAS_H_

#include <ui/widget.h>

namespace urx
{
    // Layout element "port": gives the port named by "value" the second
    // name "id" for every lookup of this editor.
    class PortAlias: public IWidget
    {
        private:
            char *name;   // "id"
            char *target; // "value"

        public:
            explicit PortAlias(plugin_ui *ui);
            virtual ~PortAlias();

        public:
            // UI thread.
            virtual void set(widget_attribute_t att, const char *value);
            using IWidget::set;

            const char *id() const { return name; }
            const char *alias() const { return target; }
    };
}

#endif // URX_UI_PORT_ALIAS_H_
