#include "../installers.h"

namespace sse3
{
    void dsp_init(size_t options)
    {
        (void)options;
    }
}
