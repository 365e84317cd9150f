#ifndef URX_UI_UI_CONTROL_PORT_H_
#define URX_UI_UI_CONTROL_PORT_H_

#include <ui/ui_port.h>

namespace urx
{
    class plugin_ui;

    // One value of the global configuration. A change rewrites the global
    // configuration file.
    class UIControlPort: public IUIPort
    {
        private:
            float      value;
            plugin_ui *ui;

        public:
            UIControlPort(const port_t *meta, plugin_ui *ui);
            virtual ~UIControlPort();

        public:
            // UI thread.
            virtual float getValue();
            // UI thread: limited to the description's range; an equal value
            // changes nothing. Listeners are not notified.
            virtual void setValue(float value);
    };
}

#endif // URX_UI_UI_CONTROL_PORT_H_
