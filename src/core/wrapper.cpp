#include <core/wrapper.h>

#include <stddef.h>

namespace urx
{
    IWrapper::~IWrapper()
    {
    }

    IExecutor *IWrapper::get_executor()
    {
        return NULL;
    }

    void IWrapper::query_display_draw()
    {
    }
}
