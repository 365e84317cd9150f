#ifndef URX_UI_GTK2_GTK2_BODY_H_
#define URX_UI_GTK2_GTK2_BODY_H_

#include <ui/gtk2/gtk2_container.h>

namespace urx
{
    // The element "body": an event box painted with its background colour.
    class Gtk2Body: public Gtk2Container
    {
        public:
            explicit Gtk2Body(plugin_ui *ui);
    };
}

#endif // URX_UI_GTK2_GTK2_BODY_H_
