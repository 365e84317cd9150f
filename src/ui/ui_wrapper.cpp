/*
 * Provides empty activation and deactivation hooks for user interface wrappers.
 */
#include <ui/ui_wrapper.h>

namespace urx
{
    IUIWrapper::IUIWrapper()
    {
    }

    IUIWrapper::~IUIWrapper()
    {
    }

    void IUIWrapper::ui_activated()
    {
    }

    void IUIWrapper::ui_deactivated()
    {
    }
}
