/*
 * Default wrapper behaviour: no executor, no inline display, and a draw query that does nothing.
 */
#include <core/wrapper.h>

#include <stddef.h>

namespace urx
{
    IWrapper::~IWrapper()
    {
    }

    IExecutor *IWrapper::get_executor()
    {
        return nullptr;
    }

    void IWrapper::query_display_draw()
    {
    }

    bool IWrapper::draws_inline_display() const
    {
        return false;
    }
}
