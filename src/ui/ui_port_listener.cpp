/*
 * Gives port listeners a notify() that does nothing by default.
 */
#include <ui/ui_port_listener.h>

namespace urx
{
    IUIPortListener::IUIPortListener()
    {
    }

    IUIPortListener::~IUIPortListener()
    {
    }

    void IUIPortListener::notify(IUIPort *)
    {
    }
}
